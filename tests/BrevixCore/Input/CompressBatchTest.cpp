#include "BrevixCore/Input/CompressBatch.h"

#include "Platform/Process/FaultPoints.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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
    options.sizeProbe = [](const QString&) { return std::optional<QSize>(QSize(40, 25)); };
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
    options.sizeProbe = [](const QString& path) -> std::optional<QSize> {
        return QFileInfo(path).fileName() == QLatin1String("huge.png") ? QSize(1000, 1000) : QSize(6, 5);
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

TEST_F(CompressBatchTest, TheMostWorkStartsFirstAndComesBackInInputOrder)
{
    // The web preset brings pictures down to 2560 pixels: a photograph that keeps its size makes
    // more than a larger wallpaper brought down, and starts before it; by pixels alone the order
    // would be big, tall, mid, keeps, small.
    const QHash<QString, QSize> sizes{
        {"small.jpg", {1200, 800}}, {"mid.png", {3200, 1800}},   {"keeps.jpg", {2555, 1703}},
        {"big.png", {5164, 2905}},  {"tall.png", {1440, 5120}},
    };
    const QStringList paths = files({"small.jpg", "unknown.png", "mid.png", "keeps.jpg", "big.png", "tall.png"});
    GatedEncoder encoder;
    CompressBatch::Options options;
    options.poolSize = 1; // one at a time: the order they start in is the order they end in
    options.memoryBudget = qint64(1) << 30;
    options.sizeProbe = [&](const QString& path) -> std::optional<QSize> {
        const auto found = sizes.constFind(QFileInfo(path).fileName());
        return found == sizes.cend() ? std::nullopt : std::optional<QSize>(*found);
    };
    options.encoder = encoder.function();
    const auto delivered = run(paths, options);

    EXPECT_EQ(encoder.order(), (QStringList{"big.png", "keeps.jpg", "mid.png", "tall.png", "small.jpg", "unknown.png"}));
    ASSERT_EQ(delivered.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(delivered[i].first, QFileInfo(paths[i]).fileName());
}

TEST(CompressBatchWork, WhatComesOutWeighsFiveTimesWhatGoesIn)
{
    CompressionSettings longEdge;
    longEdge.maxLongEdge = 2000;
    CompressionSettings box;
    box.keepAspectRatio = false;
    box.resizeWidth = 300;
    box.resizeHeight = 200;
    const CompressionSettings whole; // keeps the size
    const struct
    {
        std::optional<QSize> size;
        const CompressionSettings& settings;
        qint64 work;
    } cases[] = {
        {QSize(4000, 3000), longEdge, 12'000'000 + 5 * 2000 * 1500},
        {QSize(3000, 4000), longEdge, 12'000'000 + 5 * 1500 * 2000}, // upright: the long edge is the height
        {QSize(2000, 1000), longEdge, 6 * 2000 * 1000},              // at the limit: kept
        {QSize(3999, 1), longEdge, 3999 + 5 * 2000 * 1},              // never less than a pixel across
        {QSize(4000, 3000), whole, 6 * qint64(12'000'000)},
        {QSize(100, 100), box, 10'000 + 5 * 300 * 200},               // an exact size, even upwards
        {std::nullopt, whole, 0},
        {QSize(0, 50), whole, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressBatch::expectedWork(c.size, c.settings), c.work)
            << (c.size ? c.size->width() : -1) << "x" << (c.size ? c.size->height() : -1);
}

TEST_F(CompressBatchTest, EachFileIsPreparedWhereItEndsAndTheCallerIsCaughtUpBeforeEveryWait)
{
    const QStringList paths = files({"a.png", "b.png", "c.png", "d.png"});
    std::mutex lock;
    std::condition_variable changed;
    QStringList encoded;
    int caughtUp = 0;
    CompressBatch::Options options;
    options.poolSize = 4;
    options.memoryBudget = qint64(1) << 30;
    // a waits for c, so b and c are done before a (and come back with it, or just after); d waits
    // until the caller has been caught up: it never is while a file it was handed waits on it.
    options.encoder = [&](const QString& path, const CompressionSettings&) -> CodecOutcome<Codec::Result> {
        const QString name = QFileInfo(path).fileName();
        std::unique_lock<std::mutex> locked(lock);
        if (name == QLatin1String("a.png"))
            changed.wait(locked, [&] { return encoded.contains("c.png"); });
        if (name == QLatin1String("d.png")) // bounded: a batch that never catches up fails below
            changed.wait_for(locked, std::chrono::seconds(10), [&] { return caughtUp > 0; });
        encoded.append(name);
        changed.notify_all();
        return Codec::Result{name.toUtf8(), 8, 8, false};
    };
    QStringList events;
    std::vector<std::thread::id> preparedOn(4);
    options.prepare = [&](qsizetype index, ShortcutRun::Run& run) {
        preparedOn[size_t(index)] = std::this_thread::get_id();
        run.outputs.first().data += " prepared";
        if (index == 1)
            throw std::runtime_error("ignored");
    };
    options.caughtUp = [&] {
        events.append("|");
        const std::lock_guard<std::mutex> guard(lock);
        ++caughtUp;
        changed.notify_all();
    };
    const auto refusal = CompressBatch::run(paths, QStringLiteral("web"), [&](const QString& file, const ShortcutRun::Run& r) {
        events.append(QFileInfo(file).fileName());
        ASSERT_EQ(r.outputs.size(), 1) << file.toStdString();
        EXPECT_TRUE(r.outputs.first().data.endsWith(" prepared")) << "what prepare left is handed back, even when it threw";
    }, options);
    EXPECT_FALSE(refusal);

    QStringList names = events;
    names.removeAll("|");
    EXPECT_EQ(names, (QStringList{"a.png", "b.png", "c.png", "d.png"}));
    EXPECT_EQ(events.last(), "|") << "caught up after the last file";
    EXPECT_FALSE(events.join(' ').contains("| |")) << "only when files were handed back since";
    EXPECT_GT(events.indexOf("d.png"), events.indexOf("|")) << "caught up before waiting for d";
    for (const std::thread::id& thread : preparedOn)
        EXPECT_NE(thread, std::this_thread::get_id()) << "prepared on the pool, not on the calling thread";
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

// The real pipeline: the large picture's resize is cut into bands on several threads, and a band
// on a helper thread (not the picture's own) fails as an allocation would.
std::atomic<bool> bandArmed{false};
std::atomic<int> bandFailures{0};
std::thread::id largeWorker;

void failABandOnAHelper(const char* site)
{
    bool armed = true;
    if (std::strcmp(site, "resample.band") == 0 && std::this_thread::get_id() != largeWorker
        && bandArmed.compare_exchange_strong(armed, false)) {
        ++bandFailures;
        throw std::bad_alloc();
    }
}

TEST_F(CompressBatchTest, APictureWhoseSplitStepFailsOnAHelperFailsAloneWithNothingToWrite)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "on one core nothing is split";
    const QStringList paths{
        PictureFixtures::write(dir.filePath("a.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48))),
        PictureFixtures::write(dir.filePath("large.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(2800, 1600))),
        PictureFixtures::write(dir.filePath("c.png"), PictureFixtures::png(PictureFixtures::quadrants(48, 64))),
    };
    const ShortcutRun::Encoder pipeline = ShortcutRun::pipelineEncoder();
    CompressBatch::Options options;
    options.poolSize = 1; // the large picture alone: its resize has every other core
    options.encoder = [&](const QString& path, const CompressionSettings& settings) {
        if (path.endsWith("large.jpg")) {
            largeWorker = std::this_thread::get_id();
            bandArmed = true;
        }
        return pipeline(path, settings);
    };
    std::vector<qsizetype> prepared(3, -1);
    options.prepare = [&](qsizetype index, ShortcutRun::Run& run) { prepared[size_t(index)] = run.outputs.size(); };
    bandFailures = 0;
    FaultPoints::setHandler(failABandOnAHelper);
    const auto delivered = run(paths, options);
    FaultPoints::setHandler(nullptr);
    bandArmed = false;

    EXPECT_EQ(bandFailures.load(), 1) << "no band of the large picture ran on a helper";
    ASSERT_EQ(delivered.size(), 3);
    EXPECT_EQ(delivered[1].second.uncompressed, QStringList{"large.jpg"});
    EXPECT_EQ(prepared, (std::vector<qsizetype>{1, 0, 1})) << "nothing of the failed picture is left to write";
    EXPECT_EQ(delivered[0].second.outputs.size(), 1);
    EXPECT_EQ(delivered[2].second.outputs.size(), 1);
}

TEST_F(CompressBatchTest, AnUnknownPresetIsRefusedBeforeAnyFileIsTouched)
{
    const QStringList paths = files({"a.png"});
    bool asked = false;
    CompressBatch::Options options;
    options.sizeProbe = [&](const QString&) {
        asked = true;
        return std::optional<QSize>();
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
