// Adding a drop through the engine actor: its files are read on other threads, ahead of the
// engine, and taken in input order; operations sent meanwhile wait for the whole drop, except a
// stop, which answers at once and cancels the rest of the drop without reading it further.
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Engine/MachineResources.h"

#include "support/PictureFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace {

// Waits for a future while the test thread keeps delivering queued snapshots; never a sleep.
template<typename T>
void waitForAdding(const QFuture<T>& future)
{
    QDeadlineTimer deadline(20000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(future.isFinished());
}

template<typename T>
T addedResultOf(const QFuture<T>& future)
{
    waitForAdding(future);
    return future.result();
}

class EngineAddingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    CompressionEngine::Options options()
    {
        const QString parent = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(parent);
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CompressionEngine::Options o;
        o.stagingParent = parent;
        return o;
    }

    // Small real pictures, each of its own size, so that the probe and the diagnosis have work.
    QStringList pictures(const QString& prefix, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(PictureFixtures::write(dir.filePath(QStringLiteral("%1%2.png").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))),
                                                PictureFixtures::png(PictureFixtures::quadrants(8 + i, 8))));
        return paths;
    }
};

TEST_F(EngineAddingTest, ADropKeepsItsOrderIdsAndProgressSnapshotsWhileItsFilesAreReadElsewhere)
{
    CompressionEngine engine(CompressionSettings(), options());
    waitForAdding(engine.setCompressesOnDrop(false));
    std::vector<BatchSnapshotPtr> seen;
    SnapshotStream* stream = engine.snapshots();
    QObject::connect(stream, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { seen.push_back(s); });
    waitForAdding(engine.publish()); // the stream's first snapshot has arrived
    seen.clear();

    QStringList drop = pictures(QStringLiteral("p"), 48);
    drop.insert(10, PictureFixtures::write(dir.filePath(QStringLiteral("notes.txt")), "not a picture"));
    drop.insert(30, drop.at(3)); // the same file again
    const QStringList refused = addedResultOf(engine.add(drop));
    QCoreApplication::processEvents();

    EXPECT_EQ(refused, QStringList{QFileInfo(drop.at(3)).fileName()});
    const BatchSnapshot batch = addedResultOf(engine.snapshot());
    ASSERT_EQ(batch.items.size(), 49);
    QStringList expected = drop;
    expected.removeAt(30);
    for (qsizetype i = 0; i < batch.items.size(); ++i) {
        EXPECT_EQ(batch.items[i].id, i + 1);
        EXPECT_EQ(batch.items[i].sourceURL, expected[i]);
        EXPECT_TRUE(batch.items[i].diagnosis.has_value());
    }
    EXPECT_TRUE(batch.items[10].status.is(ItemStatus::Kind::failed));
    EXPECT_EQ(batch.items[11].sourceFormat, QStringLiteral("PNG"));
    // 50 files: a snapshot before the 25th and the 49th, and one at the end.
    std::vector<qsizetype> sizes;
    for (const BatchSnapshotPtr& s : seen)
        sizes.push_back(s->items.size());
    EXPECT_EQ(sizes, (std::vector<qsizetype>{24, 47, 49}));
    delete stream;
}

TEST_F(EngineAddingTest, OperationsSentWhileADropIsReadWaitForAllOfIt)
{
    CompressionEngine engine(CompressionSettings(), options());
    waitForAdding(engine.setCompressesOnDrop(false));
    const QStringList first = pictures(QStringLiteral("a"), 30);
    const QStringList second = pictures(QStringLiteral("b"), 5);
    // Sent together: each waits for the drop before it.
    const QFuture<QStringList> adding = engine.add(first);
    const QFuture<BatchSnapshot> during = engine.snapshot();
    const QFuture<QStringList> again = engine.add(second + first.mid(0, 1));
    const QFuture<BatchSnapshot> after = engine.snapshot();

    EXPECT_TRUE(addedResultOf(adding).isEmpty());
    EXPECT_EQ(addedResultOf(during).items.size(), 30);
    EXPECT_EQ(addedResultOf(again), QStringList{QFileInfo(first.at(0)).fileName()});
    const BatchSnapshot batch = addedResultOf(after);
    ASSERT_EQ(batch.items.size(), 35);
    EXPECT_EQ(batch.items.last().id, 35);
    EXPECT_EQ(batch.items.last().sourceURL, second.last());
}

TEST_F(EngineAddingTest, ADropCompressesAsItIsReadAndEndsIdle)
{
    CompressionEngine engine(CompressionSettings(), options());
    EXPECT_TRUE(addedResultOf(engine.add(pictures(QStringLiteral("c"), 12))).isEmpty());
    waitForAdding(engine.waitUntilIdle());
    const BatchSnapshot batch = addedResultOf(engine.snapshot());
    ASSERT_EQ(batch.items.size(), 12);
    for (const BatchItem& item : batch.items)
        EXPECT_TRUE(item.status.is(ItemStatus::Kind::ready)) << item.fileName.toStdString();
    EXPECT_FALSE(batch.isProcessing);
}

// Between two files of a drop nothing may be running, yet the batch that compresses the drop has
// not ended: told otherwise, the interface would announce one finished batch per wave.
TEST_F(EngineAddingTest, ADropBeingReadKeepsItsBatchProcessingUntilItsLastPicture)
{
    CompressionEngine::Options o = options();
    // Reading is the slow side here, so the pictures read so far are done before the next one comes.
    o.services.diagnose = [](const QString&, const CompressionSettings&, qint64) -> std::optional<Diagnosis> {
        QThread::msleep(40);
        return std::nullopt;
    };
    CompressionEngine engine(CompressionSettings(), o);
    std::vector<BatchSnapshotPtr> seen;
    SnapshotStream* stream = engine.snapshots();
    QObject::connect(stream, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { seen.push_back(s); });
    waitForAdding(engine.publish());
    seen.clear();

    EXPECT_TRUE(addedResultOf(engine.add(pictures(QStringLiteral("w"), 30))).isEmpty());
    waitForAdding(engine.waitUntilIdle());
    waitForAdding(engine.publish());
    int ends = 0;
    bool processing = false;
    for (const BatchSnapshotPtr& s : seen) {
        if (processing && !s->isProcessing)
            ++ends;
        processing = s->isProcessing;
        if (s->items.size() < 30) {
            EXPECT_TRUE(s->isProcessing) << "a snapshot of " << s->items.size() << " pictures while the drop was read";
        }
    }
    EXPECT_EQ(ends, 1);
    delete stream;
}

TEST_F(EngineAddingTest, AFileWhoseReadingThrowsGoesInAsUnreadableAndTheDropGoesOn)
{
    CompressionEngine::Options o = options();
    o.services.diagnose = [](const QString& path, const CompressionSettings&, qint64) -> std::optional<Diagnosis> {
        if (path.contains(QStringLiteral("d01")))
            throw std::runtime_error("library failure");
        return Diagnosis{Diagnosis::Verdict::none, QStringLiteral("Nothing to save"), std::nullopt, false};
    };
    CompressionEngine engine(CompressionSettings(), o);
    waitForAdding(engine.setCompressesOnDrop(false));
    const QStringList drop = pictures(QStringLiteral("d"), 3);
    EXPECT_TRUE(addedResultOf(engine.add(drop)).isEmpty());
    const BatchSnapshot batch = addedResultOf(engine.snapshot());
    ASSERT_EQ(batch.items.size(), 3);
    for (const BatchItem& item : batch.items)
        EXPECT_TRUE(item.status.is(ItemStatus::Kind::queued)) << item.fileName.toStdString();
    EXPECT_EQ(batch.items[0].diagnosis->finding, QStringLiteral("Nothing to save"));
    EXPECT_EQ(batch.items[1].diagnosis, Diagnosis::unreadable());
    EXPECT_EQ(batch.items[2].diagnosis->finding, QStringLiteral("Nothing to save"));
}

TEST_F(EngineAddingTest, AStopDuringADropAnswersAtOnceAndTheRestOfTheDropComesInCancelled)
{
    // The files after the first ten are held in their reading until the stop has answered, so the
    // drop is surely still being read when the stop comes.
    auto released = std::make_shared<std::atomic<bool>>(false);
    auto diagnosed = std::make_shared<std::atomic<int>>(0);
    CompressionEngine::Options o = options();
    o.services.diagnose = [released, diagnosed](const QString& path, const CompressionSettings&,
                                                qint64) -> std::optional<Diagnosis> {
        ++*diagnosed;
        const int index = QFileInfo(path).completeBaseName().mid(1).toInt();
        QDeadlineTimer deadline(20000);
        while (index >= 10 && !*released && !deadline.hasExpired())
            QThread::msleep(2);
        return Diagnosis{Diagnosis::Verdict::none, QStringLiteral("Looked at"), std::nullopt, false};
    };
    CompressionEngine engine(CompressionSettings(), o);
    SnapshotStream* stream = engine.snapshots();
    const QStringList drop = pictures(QStringLiteral("s"), 40);
    // One of the first ten again after the stop: it stays cancelled, no duplicate is reported.
    const QFuture<QStringList> adding = engine.add(drop + drop.mid(2, 1));
    // Stopped once a reader holds one of those files: before that, a busy machine could let the
    // stop reach readers that had not yet come to them, and the drop end before it is looked at.
    QDeadlineTimer held(20000);
    while (*diagnosed <= 10 && !held.hasExpired())
        QThread::msleep(1);
    waitForAdding(engine.stop());
    EXPECT_FALSE(adding.isFinished());
    // The stop published the batch as it left it, with nothing waiting.
    ASSERT_TRUE(stream->latest());
    const BatchSnapshot stopped = *stream->latest();
    *released = true;

    EXPECT_TRUE(addedResultOf(adding).isEmpty());
    waitForAdding(engine.waitUntilIdle());
    const BatchSnapshot batch = addedResultOf(engine.snapshot());
    ASSERT_EQ(batch.items.size(), 40);
    for (qsizetype i = 0; i < batch.items.size(); ++i) {
        const BatchItem& item = batch.items[i];
        EXPECT_FALSE(item.status.isQueuedOrProcessing()) << item.fileName.toStdString();
        if (i >= 10) {
            EXPECT_TRUE(item.status.is(ItemStatus::Kind::cancelled)) << item.fileName.toStdString();
        }
    }
    EXPECT_FALSE(batch.isProcessing);
    EXPECT_FALSE(addedResultOf(engine.hasQueued()));
    // The readers finish the files they held at the stop (at most one each past the first ten,
    // and the repeated file) and diagnose none of the rest: those are taken in, with their names
    // and sizes, undecoded.
    const int readers = MachineResources::automaticPoolSize(MachineResources::activeProcessors());
    EXPECT_LE(*diagnosed, 10 + readers + 1);
    const auto undiagnosed = std::count_if(batch.items.cbegin(), batch.items.cend(),
                                           [](const BatchItem& item) { return !item.diagnosis; });
    EXPECT_GE(undiagnosed, 40 - 10 - readers);
    for (const BatchItem& item : batch.items)
        EXPECT_GT(item.originalBytes, 0) << item.fileName.toStdString();
    for (const BatchItem& item : stopped.items)
        EXPECT_FALSE(item.status.isQueuedOrProcessing()) << item.fileName.toStdString();
    delete stream;
}

// Pictures taken off the disk after they were added fail one by one as their turn comes, each
// with its own reason, while the rest of the batch is compressed.
TEST_F(EngineAddingTest, PicturesRemovedFromTheDiskFailOneByOneAndTheRestIsCompressed)
{
    CompressionEngine::Options o = options();
    o.poolSize = 1;
    CompressionEngine engine(CompressionSettings(), o);
    waitForAdding(engine.setCompressesOnDrop(false));
    std::vector<BatchSnapshotPtr> seen;
    SnapshotStream* stream = engine.snapshots();
    QObject::connect(stream, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { seen.push_back(s); });
    const QStringList drop = pictures(QStringLiteral("r"), 20);
    EXPECT_TRUE(addedResultOf(engine.add(drop)).isEmpty());
    for (int i = 5; i < 20; i += 2)
        ASSERT_TRUE(QFile::remove(drop.at(i)));
    seen.clear();
    EXPECT_EQ(addedResultOf(engine.queue()), 20);
    waitForAdding(engine.waitUntilIdle());
    waitForAdding(engine.publish());

    const BatchSnapshot batch = *seen.back();
    ASSERT_EQ(batch.items.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const BatchItem& item = batch.items[i];
        if (i >= 5 && i % 2 == 1) {
            EXPECT_TRUE(item.status.is(ItemStatus::Kind::failed)) << item.fileName.toStdString();
            EXPECT_FALSE(item.status.reason.isEmpty()) << item.fileName.toStdString();
        } else {
            EXPECT_TRUE(item.status.is(ItemStatus::Kind::ready)) << item.fileName.toStdString();
        }
    }
    // Each failure came in a snapshot of its own, between the pictures compressed around it.
    std::vector<int> failures;
    for (const BatchSnapshotPtr& s : seen) {
        const int failed = int(std::count_if(s->items.cbegin(), s->items.cend(),
                                             [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::failed); }));
        if (failures.empty() || failures.back() != failed)
            failures.push_back(failed);
    }
    EXPECT_EQ(failures, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    delete stream;
}

} // namespace
