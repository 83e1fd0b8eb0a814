#include "BrevixCore/Input/CompressBatch.h"

#include "support/PictureFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

// An encoder whose files can be held until another file has been encoded, and that records which
// files ran beside which.
class GatedEncoder
{
public:
    // `name` is not encoded before `after` has been.
    void hold(const QString& name, const QString& after) { m_holds.insert(name, after); }
    void throwOn(const QString& name) { m_throwing.insert(name); }

    ShortcutRun::Encoder function()
    {
        return [this](const QString& path, const CompressionSettings&) -> CodecOutcome<Codec::Result> {
            const QString name = QFileInfo(path).fileName();
            std::unique_lock<std::mutex> locked(m_lock);
            m_running.insert(name);
            for (const QString& other : std::as_const(m_running))
                if (other != name)
                    m_together.insert(name, other);
            if (m_holds.contains(name))
                m_changed.wait(locked, [&] { return m_encoded.contains(m_holds.value(name)); });
            m_running.remove(name);
            m_encoded.insert(name);
            m_order.append(name);
            m_changed.notify_all();
            if (m_throwing.contains(name))
                throw std::runtime_error("library failure");
            return Codec::Result{QByteArray("encoded ") + name.toUtf8(), 8, 8, false};
        };
    }

    QStringList order() const { return m_order; }
    // Files that were being encoded while `name` was.
    QStringList beside(const QString& name) const { return m_together.values(name); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    QHash<QString, QString> m_holds;
    QSet<QString> m_throwing;
    QSet<QString> m_running;
    QSet<QString> m_encoded;
    QMultiHash<QString, QString> m_together;
    QStringList m_order;
};

class CompressBatchTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QStringList files(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths.append(PictureFixtures::write(dir.filePath(name), "not read by the scripted encoder"));
        return paths;
    }

    // Runs the batch and answers each delivered file's name with its run, in delivery order.
    QList<std::pair<QString, ShortcutRun::Run>> run(const QStringList& paths, CompressBatch::Options options)
    {
        QList<std::pair<QString, ShortcutRun::Run>> delivered;
        const auto refusal = CompressBatch::run(paths, QStringLiteral("web"), [&](const QString& file, const ShortcutRun::Run& r) {
            delivered.append({QFileInfo(file).fileName(), r});
        }, options);
        EXPECT_FALSE(refusal);
        return delivered;
    }
};

TEST_F(CompressBatchTest, ResultsComeBackInInputOrderAsOneFileAtATimeGivesThem)
{
    const QStringList paths = files({"a.png", "b.png", "c.png", "d.png"});
    GatedEncoder encoder;
    // The first file ends last: the others run beside it and wait to be handed back.
    encoder.hold("c.png", "b.png");
    encoder.hold("d.png", "c.png");
    encoder.hold("a.png", "d.png");
    CompressBatch::Options options;
    options.poolSize = 4;
    options.memoryBudget = qint64(1) << 30;
    options.pixelProbe = [](const QString&) { return std::optional<qint64>(1000); };
    options.encoder = encoder.function();
    const auto delivered = run(paths, options);

    EXPECT_EQ(encoder.order(), (QStringList{"b.png", "c.png", "d.png", "a.png"}));
    ASSERT_EQ(delivered.size(), 4);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(delivered[i].first, QFileInfo(paths[i]).fileName());
        const auto alone = ShortcutRun::run({paths[i]}, QStringLiteral("web"), encoder.function());
        EXPECT_EQ(delivered[i].second, std::get<ShortcutRun::Run>(alone));
    }
}

TEST_F(CompressBatchTest, APictureTheBudgetRefusesWaitsForTheRunningOnesAndHoldsBackThoseBehindIt)
{
    // 16 bytes a pixel: a budget of 1,600 bytes holds 100 pixels at once.
    const QStringList paths = files({"small1.png", "huge.png", "small2.png", "small3.png"});
    GatedEncoder encoder;
    CompressBatch::Options options;
    options.poolSize = 4;
    options.memoryBudget = 1600;
    options.pixelProbe = [](const QString& path) -> std::optional<qint64> {
        return QFileInfo(path).fileName() == QLatin1String("huge.png") ? 1'000'000 : 30;
    };
    options.encoder = encoder.function();
    const auto delivered = run(paths, options);

    // Never refused for lack of memory: it ran once nothing else did, alone.
    ASSERT_EQ(delivered.size(), 4);
    for (const auto& [name, result] : delivered)
        EXPECT_TRUE(result.unreadable.isEmpty()) << name.toStdString();
    EXPECT_TRUE(encoder.beside("huge.png").isEmpty());
    for (const QString& small : {QStringLiteral("small1.png"), QStringLiteral("small2.png"), QStringLiteral("small3.png")})
        EXPECT_FALSE(encoder.beside(small).contains("huge.png")) << small.toStdString();
    // The largest picture goes first, so that it never keeps the batch waiting at its end.
    EXPECT_EQ(encoder.order().indexOf("huge.png"), 0);
}

TEST_F(CompressBatchTest, TheLargestPicturesStartFirstAndComeBackInInputOrder)
{
    const QStringList paths = files({"s.png", "m.png", "l.png", "xl.png", "unknown.png"});
    GatedEncoder encoder;
    CompressBatch::Options options;
    options.poolSize = 1; // one at a time: the order they start in is the order they end in
    options.memoryBudget = qint64(1) << 30;
    options.pixelProbe = [](const QString& path) -> std::optional<qint64> {
        const QString name = QFileInfo(path).completeBaseName();
        if (name == QLatin1String("unknown"))
            return std::nullopt;
        return name == QLatin1String("s") ? 10 : name == QLatin1String("m") ? 20 : name == QLatin1String("l") ? 30 : 40;
    };
    options.encoder = encoder.function();
    const auto delivered = run(paths, options);

    EXPECT_EQ(encoder.order(), (QStringList{"xl.png", "l.png", "m.png", "s.png", "unknown.png"}));
    ASSERT_EQ(delivered.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(delivered[i].first, QFileInfo(paths[i]).fileName());
}

TEST_F(CompressBatchTest, AFileWhoseLibraryThrowsFailsAloneAndTheOthersFlow)
{
    const QStringList paths = files({"a.png", "bad.png", "c.png"});
    GatedEncoder encoder;
    encoder.throwOn("bad.png");
    CompressBatch::Options options;
    options.poolSize = 2;
    options.encoder = encoder.function();
    const auto delivered = run(paths, options);

    ASSERT_EQ(delivered.size(), 3);
    EXPECT_EQ(delivered[0].second.outputs.size(), 1);
    EXPECT_EQ(delivered[1].second.unreadable, QStringList{"bad.png"});
    EXPECT_TRUE(delivered[1].second.outputs.isEmpty());
    EXPECT_EQ(delivered[2].second.outputs.size(), 1);
}

TEST_F(CompressBatchTest, AnUnknownPresetIsRefusedBeforeAnyFileIsTouched)
{
    const QStringList paths = files({"a.png"});
    bool asked = false;
    CompressBatch::Options options;
    options.pixelProbe = [&](const QString&) {
        asked = true;
        return std::optional<qint64>();
    };
    bool delivered = false;
    const auto refusal = CompressBatch::run(paths, QStringLiteral("Web"), [&](const QString&, const ShortcutRun::Run&) {
        delivered = true;
    }, options);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->id, "Web");
    EXPECT_FALSE(asked);
    EXPECT_FALSE(delivered);
}

TEST_F(CompressBatchTest, AnEmptyListDeliversNothing)
{
    GatedEncoder encoder;
    CompressBatch::Options options;
    options.encoder = encoder.function();
    EXPECT_TRUE(run({}, options).isEmpty());
}

} // namespace
