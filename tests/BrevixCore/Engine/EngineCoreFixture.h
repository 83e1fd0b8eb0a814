/*
 * Builds an engine core whose launchers and publisher only append to vectors, so a test decides
 * when each job ends and can look at the state between two steps. make() comes first, since the
 * other helpers that touch the core need it. After that file() writes sources, core->add() fills
 * started, and complete() turns a recorded job into staged files for finish(), which may itself
 * append the next jobs to started before it returns.
 */
#pragma once
// Drives the engine's state directly: picture jobs and quality-headroom checks are recorded
// instead of run, and completed by hand. Pictures live in the test's folder; staged files in a
// folder of their own beside them.

#include "BrevixCore/Engine/EngineCore.h"
#include "support/QStringPrinting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class EngineCoreFixture : public ::testing::Test {
protected:
    static constexpr qint64 GiB = qint64(1) << 30;

    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it. The folder itself exists only once
    // make() has created it.
    QString staging = dir.filePath(QStringLiteral("staging"));
    // Keyed by bare file name, without folder. A name left out makes the probe return nothing,
    // which is how a test gets a picture of unknown size.
    QHash<QString, qint64> pixelsByName;
    // Handed to the services inside make(), so a test sets it before that call.
    std::function<std::optional<Diagnosis>(const QString&, const CompressionSettings&, qint64)> diagnose;
    const FileManager* files = nullptr;
    std::vector<PictureJob> started;
    std::vector<EngineCore::HeadroomCheck> checks;
    std::vector<EngineCore::SnapshotPtr> published;
    std::unique_ptr<EngineCore> core;

    void make(std::optional<int> pool = 2, std::optional<qint64> budget = 8 * GiB,
              CompressionSettings settings = CompressionSettings())
    {
        QDir().mkpath(staging);
        started.clear();
        checks.clear();
        published.clear();
        m_completed.clear();
        EngineCore::Services services;
        services.pixelProbe = [this](const QString& path) -> std::optional<qint64> {
            const QString name = QFileInfo(path).fileName();
            if (!pixelsByName.contains(name))
                return std::nullopt;
            return pixelsByName.value(name);
        };
        services.isPicture = [](const QString& path) { return !path.endsWith(QStringLiteral(".txt")); };
        services.sourceFormat = [](const QString&) { return std::optional<QString>(QStringLiteral("JPEG")); };
        services.diagnose = diagnose;
        services.files = files;
        // complete() is called with references into started while finish() may append to it. Room
        // for 64 jobs keeps the vector from moving; past that number such a reference could
        // dangle.
        started.reserve(64);
        core = std::make_unique<EngineCore>(settings, pool, budget, services, staging);
        core->setJobLauncher([this](PictureJob job) { started.push_back(std::move(job)); });
        core->setHeadroomLauncher([this](EngineCore::HeadroomCheck check) { checks.push_back(std::move(check)); });
        core->setPublisher([this](const EngineCore::SnapshotPtr& s) { published.push_back(s); });
    }

    QString file(const QString& name, const QByteArray& bytes = "bytes")
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Writes a staged file of `bytes` bytes for every delivery of the job and finishes it with
    // those outputs; `adjust` may change each output before it is handed back.
    QList<ItemOutput> complete(const PictureJob& job, qint64 bytes = 3,
                               const std::function<void(ItemOutput&)>& adjust = {})
    {
        // Only a job that lies inside started has an index to note; a copy held by the test is
        // finished without being marked.
        if (!started.empty() && &job >= started.data() && &job < started.data() + started.size())
            m_completed.insert(&job - started.data());
        QList<ItemOutput> outputs;
        for (qsizetype t = 0; t < job.deliveries.size(); ++t) {
            QFile f(job.stagedURLs.at(t));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(bytes, 'o'));
            ItemOutput output;
            output.id = job.deliveries.at(t).id;
            output.format = job.deliveries.at(t).settings.format;
            output.stagedURL = job.stagedURLs.at(t);
            output.bytes = bytes;
            if (adjust)
                adjust(output);
            outputs.append(output);
        }
        core->finish(JobCompletion::of(job, outputs));
        return outputs;
    }

    // Completes every job started so far that has not been completed yet.
    void completeAll(qint64 bytes = 3, const std::function<void(ItemOutput&)>& adjust = {})
    {
        // The size is read again on each round, so jobs started by these completions are completed
        // in the same call.
        for (size_t i = 0; i < started.size(); ++i)
            if (!m_completed.contains(qsizetype(i)))
                complete(started.at(i), bytes, adjust);
    }

    ItemStatus::Kind status(int id) const { return core->item(id)->status.kind; }

    static QByteArray sha256(const QString& path)
    {
        QFile f(path);
        // This text is shorter than the 32 bytes of a digest, so it never equals the hash of a
        // file that was read.
        if (!f.open(QIODevice::ReadOnly))
            return "unreadable";
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private:
    QSet<qsizetype> m_completed;
};
