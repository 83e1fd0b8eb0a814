#pragma once
// Models over the real engine with a fast, predictable encoder, the preferences in memory, and
// recording stand-ins for the launcher progress and the end-of-batch notification. Waiting is
// done in bounded event loops, never by sleeping on a guess.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/BatchNotifier.h"
#include "BrevixUI/AppModel/DockProgress.h"
#include "Platform/Desktop/FileReveal.h"
#include "BrevixUI/AppModel/ModelDialogs.h"

#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

class RecordingDockProgress : public DockProgress
{
public:
    void show(int done, int total, bool working) override { calls.emplace_back(done, total, working); }
    std::vector<std::tuple<int, int, bool>> calls;
};

class RecordingBatchNotifier : public BatchNotifier
{
public:
    struct Call
    {
        int compressed = 0;
        qint64 savedBytes = 0;
        std::optional<int> savedPercent;
    };
    bool notifyIfWanted(int compressed, qint64 savedBytes, std::optional<int> savedPercent) override
    {
        calls.push_back({compressed, savedBytes, savedPercent});
        return true;
    }
    std::vector<Call> calls;
};

// Records every alert and answers the save-folder panel with what the test queued (a cancel when
// nothing is queued); with `refusesPanel` set, a panel asked for fails the test.
class RecordingDialogs : public ModelDialogs
{
public:
    struct PanelCall
    {
        std::optional<QString> startFolder;
        bool alwaysSaveHere = false;
    };
    void warn(const QString& text) override { warnings.append(text); }
    std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>& startFolder, bool alwaysSaveHere) override
    {
        if (refusesPanel)
            ADD_FAILURE() << "the folder panel was asked for";
        panels.push_back({startFolder, alwaysSaveHere});
        return answered < answers.size() ? answers[answered++] : std::nullopt;
    }
    QStringList warnings;
    std::vector<PanelCall> panels;
    std::vector<std::optional<FolderChoice>> answers;
    std::size_t answered = 0; // how many of the queued answers have been given
    bool refusesPanel = false;
};

class RecordingReveal : public FileRevealer
{
public:
    void reveal(const QStringList& paths) override { calls.append(paths); }
    QList<QStringList> calls;
};

class AppModelFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::shared_ptr<MemoryDefaultsStore> defaults = std::make_shared<MemoryDefaultsStore>();
    std::shared_ptr<DefaultsCustomPresetStore> presetStore = std::make_shared<DefaultsCustomPresetStore>(*defaults);
    std::shared_ptr<DefaultsWatchFolderStore> watchStore = std::make_shared<DefaultsWatchFolderStore>(*defaults);
    std::shared_ptr<DefaultsWatermarkStore> watermarkStore = std::make_shared<DefaultsWatermarkStore>(*defaults);
    std::shared_ptr<RecordingDockProgress> dock = std::make_shared<RecordingDockProgress>();
    std::shared_ptr<RecordingBatchNotifier> notifier = std::make_shared<RecordingBatchNotifier>();
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    std::shared_ptr<RecordingReveal> reveal = std::make_shared<RecordingReveal>();

    // Every picture compresses to 3 bytes at once, except files that begin with "bad", which are
    // no picture.
    static PictureEncoder fastEncoder()
    {
        return [](const QString& source, const CompressionSettings&, const CropChoice&, const Orientation&,
                  const std::optional<Watermark::BatchPlace>&, double) -> CodecOutcome<EncodedPicture> {
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly) || file.read(3) == "bad")
                return CodecError::undecodable();
            return EncodedPicture{QByteArray(3, 'x'), 1, 1};
        };
    }

    CompressionEngine::Options engineOptions()
    {
        const QString staging = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(staging);
        QFile::setPermissions(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CompressionEngine::Options options;
        options.encoder = fastEncoder();
        options.stagingParent = staging;
        options.poolSize = 2;
        return options;
    }

    AppModel::Services services(bool withEngineOptions = true)
    {
        AppModel::Services s;
        s.defaults = defaults;
        s.dockProgress = dock;
        s.batchNotifier = notifier;
        s.pasteboard = pasteboard;
        s.dialogs = dialogs;
        s.fileReveal = reveal;
        if (withEngineOptions)
            s.engineOptions = engineOptions();
        return s;
    }

    std::shared_ptr<CompressionEngine> makeEngine()
    {
        return std::make_shared<CompressionEngine>(CompressionSettings(), engineOptions());
    }

    std::unique_ptr<AppModel> liveModel(const QStringList& arguments = {QStringLiteral("tessary")},
                                        const CompressionSettings& settings = CompressionSettings(),
                                        std::shared_ptr<CompressionEngine> engine = {})
    {
        return std::make_unique<AppModel>(engine ? engine : makeEngine(), presetStore, watchStore, watermarkStore,
                                          SessionHistory::Store::inMemory(), settings, services(false), arguments);
    }

    // Files the fast encoder takes as pictures; those of the stem "bad" fail in it.
    QStringList pictures(int count, const QString& stem = QStringLiteral("photo"))
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(QStringLiteral("%1-%2.jpg").arg(stem).arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(stem == QStringLiteral("bad") ? QByteArray("bad") : QByteArray());
            file.write(QByteArray(1000 + i, 'j'));
            paths.append(path);
        }
        return paths;
    }

    // Adds the files straight to the model's engine and waits until the batch has settled and the
    // model has seen its last snapshot.
    static bool runBatch(AppModel& model, const QStringList& files)
    {
        const QFuture<QStringList> added = model.engine()->add(files);
        if (!waitFor([&] { return added.isFinished(); }))
            return false;
        if (!finishes(model.engine()->waitUntilIdle()))
            return false;
        // The model follows the engine a moment later: wait until every file it took is in the
        // model's own snapshot, not only until the snapshot holds as many pictures as were given
        // (pictures already in the batch would make that true at once).
        const QStringList refused = added.result();
        QSet<QString> expected;
        for (const QString& file : files)
            if (!refused.contains(QFileInfo(file).fileName())) // refused by name
                expected.insert(QFileInfo(file).fileName());
        return waitFor([&] {
            const BatchSnapshot& s = model.snapshot();
            QSet<QString> present;
            for (const BatchItem& item : s.items)
                present.insert(item.fileName);
            return !s.isProcessing && present.contains(expected)
                && std::none_of(s.items.cbegin(), s.items.cend(),
                                [](const BatchItem& item) { return item.status.isQueuedOrProcessing(); });
        });
    }
};
