#include "BrevixCore/WatchFolders/FolderWatcher.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/FileEvents/EventIdClock.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>

namespace {

// A watcher over real folders whose batches the test hands in itself, without a stream of its own.
class FolderWatcherTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    MemoryDefaultsStore defaults;
    WatchWatermarks marks{defaults};
    WatchFolder folder;
    std::unique_ptr<FolderWatcher> watcher;

    QMutex lock;
    QList<QStringList> handed;          // guarded by lock
    QList<int> pending;                 // guarded by lock
    QList<WatchFolder> lost;            // guarded by lock
    FolderWatcher::Progress progressed; // of the last hand-over; guarded by lock
    bool holdHandOvers = false;
    QList<std::shared_ptr<QPromise<void>>> held;
    std::function<void(const QStringList&)> duringHandOver;
    FolderWatcher::Clock clock = FolderWatcher::defaultClock;
    FolderWatcher::FileSize fileSize = FolderWatcher::defaultFileSize;

    void SetUp() override
    {
        folder.id = QUuid::createUuid();
        folder.folder = temp.path() + "/in";
        folder.destination = temp.path() + "/out";
        folder.waitUntilStable = false;
        QDir().mkpath(folder.folder);
        QDir().mkpath(folder.destination);
    }

    void TearDown() override
    {
        for (const auto& promise : std::as_const(held))
            promise->finish();
        watcher.reset();
    }

    QString in(const QString& name) const { return folder.folder + "/" + name; }

    QString make(const QString& path, const QByteArray& bytes = "picture")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    void startWatching(WatchWatermarks* watermarks, QList<WatchFolder> folders = {}, int settleMs = 30)
    {
        FolderWatcher::Callbacks callbacks;
        callbacks.onPending = [this](int count) { QMutexLocker guard(&lock); pending.append(count); };
        callbacks.onRootLost = [this](const WatchFolder& gone) { QMutexLocker guard(&lock); lost.append(gone); };
        callbacks.onFound = [this](const QStringList& files, const WatchFolder&,
                                const FolderWatcher::Progress& progress) {
            {
                QMutexLocker guard(&lock);
                handed.append(files);
                progressed = progress;
            }
            if (duringHandOver)
                duringHandOver(files);
            auto promise = std::make_shared<QPromise<void>>();
            promise->start();
            QFuture<void> future = promise->future();
            if (holdHandOvers) {
                QMutexLocker guard(&lock);
                held.append(promise);
            } else {
                promise->finish();
            }
            return future;
        };
        FolderWatcher::Timing timing;
        timing.latencyMs = 50;
        timing.settleDelayMs = settleMs;
        timing.useStream = false;
        watcher = std::make_unique<FolderWatcher>(watermarks, callbacks, clock, fileSize, timing);
        ASSERT_FALSE(watcher->watch(folders.isEmpty() ? QList<WatchFolder>{folder} : folders));
    }

    QList<QStringList> handedOver()
    {
        QMutexLocker guard(&lock);
        return handed;
    }

    int lastPending()
    {
        QMutexLocker guard(&lock);
        return pending.isEmpty() ? -1 : pending.last();
    }

    // Waits until the watcher has dealt with everything handed in so far.
    void settleDown() { ASSERT_TRUE(waitFor([&] { return watcher->pendingCount() == 0; })); }

    static FileEvent event(const QString& path, quint64 id) { return {path, id, FileEvent::none}; }
};

TEST_F(FolderWatcherTest, FilterKeepsNewPicturesOnlyOncePerBatchWithTheirHighestId)
{
    const QString a = make(in("a.jpg"));
    const QString sub = make(in("sub/b.png"));
    const QString hiddenFolder = make(in(".cache/c.jpg"));
    const QStringList refused = {
        make(in(".hidden.jpg")), make(in("Done/d.jpg")), make(in("Done/deeper/e.jpg")),
        make(folder.destination + "/f.jpg"), make(in("notes.txt")), in("gone.jpg"),
        make(temp.path() + "/elsewhere/g.jpg"),
    };
    startWatching(&marks);
    const quint64 base = EventIdClock::now() + 1000;
    FileEventBatch batch{event(a, base + 1), event(sub, base + 2), event(a, base + 9), event(hiddenFolder, base + 3),
        event(a, base + 5)};
    for (const QString& path : refused)
        batch.append(event(path, base + 4));
    watcher->receive(batch);
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    settleDown();
    EXPECT_EQ(handedOver(), (QList<QStringList>{{a, sub, hiddenFolder}}));
    EXPECT_EQ(marks.mark(folder.id), base + 9);
    EXPECT_TRUE(marks.finished(folder.id).isEmpty()); // the mark passed them all
}

TEST_F(FolderWatcherTest, EventsAtOrBelowAFoldersMarkAreIgnored)
{
    WatchFolder second = folder;
    second.id = QUuid::createUuid();
    second.folder = temp.path() + "/in2";
    QDir().mkpath(second.folder);
    const QString a = make(in("a.jpg"));
    const QString b = make(second.folder + "/b.jpg");
    QThread::msleep(20);
    const quint64 low = EventIdClock::now();
    marks.advance(low, folder.id);
    marks.advance(low + 500, second.id);
    startWatching(&marks, {folder, second});
    watcher->receive({event(a, low), event(b, low + 300)});
    watcher->receive({event(a, low + 300)});
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    watcher->receive({event(b, low + 501)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 2; }));
    settleDown();
    EXPECT_EQ(handedOver(), (QList<QStringList>{{a}, {b}}));
}

TEST_F(FolderWatcherTest, MarksStopBelowTheOldestFileInFlight)
{
    const QString a = make(in("a.jpg"));
    startWatching(&marks);
    const quint64 base = EventIdClock::now() + 1000;
    holdHandOvers = true;
    // Of two reports of one file the higher id counts.
    watcher->receive({event(a, base + 650), event(a, base + 700), event(in("nothing.txt"), base + 900)});
    // The mark and the count in flight are told from the watcher's thread one after the other.
    EXPECT_TRUE(waitFor([&] { return marks.mark(folder.id) == base + 699 && lastPending() == 1; }))
        << "mark " << marks.mark(folder.id).value_or(0) - base << ", pending " << lastPending();
    {
        QMutexLocker guard(&lock);
        held.takeFirst()->finish();
    }
    // The mark moves before the new count is reported: wait for both.
    EXPECT_TRUE(waitFor([&] { return marks.mark(folder.id) == base + 900 && lastPending() == 0; }))
        << "mark " << marks.mark(folder.id).value_or(0) - base << ", pending " << lastPending();
}

// The receiver's word moves the count file by file; a file it left unbegun (the work is ending)
// keeps the marks below it and is not taken for done, so the next start brings it back.
TEST_F(FolderWatcherTest, TheCountFollowsEachFileDoneAndALeftFileHoldsTheMarks)
{
    const QString a = make(in("a.jpg"));
    const QString b = make(in("b.jpg"));
    const QString c = make(in("c.jpg"));
    startWatching(&marks);
    const quint64 base = EventIdClock::now() + 1000;
    holdHandOvers = true;
    watcher->receive({event(a, base + 1), event(b, base + 2), event(c, base + 3)});
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&lock); return held.size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return lastPending() == 3; }));
    FolderWatcher::Progress progress;
    {
        QMutexLocker guard(&lock);
        progress = progressed;
    }
    progress.done(a);
    EXPECT_TRUE(waitFor([&] { return lastPending() == 2; }));
    progress.done(b);
    EXPECT_TRUE(waitFor([&] { return lastPending() == 1; }));
    progress.left(c);
    EXPECT_TRUE(waitFor([&] { return lastPending() == 0; }));
    {
        QMutexLocker guard(&lock);
        held.takeFirst()->finish();
    }
    ASSERT_TRUE(finishes(watcher->waitUntilIdle(5000)));
    EXPECT_EQ(watcher->pendingCount(), 0);
    EXPECT_EQ(marks.mark(folder.id), base + 2);
    EXPECT_FALSE(marks.finished(folder.id).contains(c));
    // A word about a file no longer handed over changes nothing.
    progress.done(c);
    progress.left(a);
    ASSERT_TRUE(finishes(watcher->waitUntilIdle(5000)));
    EXPECT_EQ(watcher->pendingCount(), 0);
    EXPECT_EQ(marks.mark(folder.id), base + 2);
}

// A file heard of after it changed holds the marks below its change time, the time the start-up
// replay compares: a mark at the time it was heard of would let a restart pass it by.
TEST_F(FolderWatcherTest, AFileInFlightHoldsTheMarksBelowItsChangeTime)
{
    const QString a = make(in("a.jpg"));
    const QString b = make(in("b.jpg"));
    startWatching(&marks);
    const quint64 base = EventIdClock::now() + 1000;
    holdHandOvers = true;
    watcher->receive({FileEvent{a, base + 700, FileEvent::none, base + 400}, FileEvent{b, base + 800, FileEvent::none, 0}});
    ASSERT_TRUE(waitFor([&] { return marks.mark(folder.id) == base + 399; }));
    {
        QMutexLocker guard(&lock);
        held.takeFirst()->finish();
    }
    // Of what was delivered, the latest change time is as far as the marks may go.
    ASSERT_TRUE(waitFor([&] { return lastPending() == 0; }));
    EXPECT_EQ(marks.mark(folder.id), base + 800);
}

TEST_F(FolderWatcherTest, SettlingHandsOverSteadyFilesAndGivesUpVanishedOnes)
{
    folder.waitUntilStable = true;
    const QString steady = make(in("steady.jpg"));
    const QString vanishing = make(in("vanishing.jpg"));
    startWatching(nullptr, {}, 100);
    const quint64 base = EventIdClock::now() + 1000;
    watcher->receive({event(steady, base), event(vanishing, base + 1)});
    ASSERT_TRUE(waitFor([&] { return watcher->pendingCount() == 2; }));
    QFile::remove(vanishing);
    ASSERT_TRUE(waitFor([&] { return watcher->pendingCount() == 0 && lastPending() == 0; }));
    EXPECT_EQ(handedOver(), (QList<QStringList>{{steady}}));
}

TEST_F(FolderWatcherTest, AFileIsHandedOverAgainOnlyAsANewVersion)
{
    const QString a = make(in("a.jpg"), "first");
    startWatching(nullptr);
    quint64 id = EventIdClock::now() + 1000;
    watcher->receive({event(a, ++id)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 1; }));
    settleDown();

    // Touched, same size: the same version.
    make(a, "other");
    watcher->receive({event(a, ++id)});
    // Replaced by another file under the same name: a new version.
    const QString replacement = make(temp.path() + "/replacement.jpg", "first");
    QFile::remove(a);
    QFile::rename(replacement, a);
    watcher->receive({event(a, ++id)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 2; }));
    settleDown();
    watcher->receive({event(a, ++id)});
    const QString sentinel = make(in("sentinel.jpg"));
    watcher->receive({event(sentinel, ++id)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 3; }));
    EXPECT_EQ(handedOver().last(), QStringList{sentinel});
}

// A file gone in the moment between its size being read and its version being read (an editor
// saving by renaming a new file over it) is not handed over: the version that takes its place
// comes with an event of its own.
TEST_F(FolderWatcherTest, AFileGoneAsItIsLookedAtIsNotHandedOver)
{
    const QString a = make(in("a.jpg"));
    const QString sentinel = make(in("sentinel.jpg"));
    fileSize = [a](const QString& path) {
        const std::optional<qint64> size = FolderWatcher::defaultFileSize(path);
        if (path == a)
            QFile::remove(a);
        return size;
    };
    startWatching(nullptr);
    quint64 id = EventIdClock::now() + 1000;
    watcher->receive({event(a, ++id), event(sentinel, ++id)});
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    settleDown();
    EXPECT_EQ(handedOver(), (QList<QStringList>{{sentinel}}));
}

TEST_F(FolderWatcherTest, AChangeDuringTheHandOverIsNotAnotherHandOver)
{
    const QString a = make(in("a.jpg"), "short");
    startWatching(nullptr);
    quint64 id = EventIdClock::now() + 1000;
    holdHandOvers = true;
    watcher->receive({event(a, ++id)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 1; }));
    make(a, "much longer now");
    watcher->receive({event(a, ++id)});
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&lock); return held.size() == 1; }));
    // The count is read on the watcher's own queue, after the report above: the change has been
    // heard while the picture was still in flight. Released earlier, the hand-over could end
    // first, and the report would then rightly be a new change.
    ASSERT_EQ(watcher->pendingCount(), 1);
    holdHandOvers = false;
    {
        QMutexLocker guard(&lock);
        held.takeFirst()->finish();
    }
    settleDown();
    EXPECT_EQ(handedOver().size(), 1);
    // A later report sees the new size against the signature taken at hand-over.
    watcher->receive({event(a, ++id)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 2; }));
}

TEST_F(FolderWatcherTest, RestartSkipsFinishedFilesButRetriesFailedOnes)
{
    const QString done = make(in("done.jpg"));
    const QString failed = make(in("failed.jpg"));
    marks.advance(EventIdClock::now(), folder.id);
    const quint64 id = EventIdClock::now() + 1000;
    marks.recordFinished(done, id, FolderWatcher::signature(done), folder.id);
    marks.recordFinished(failed, id, FolderWatcher::signature(failed), folder.id);
    marks.recordFailure(failed, folder.id);
    startWatching(&marks);
    watcher->receive({event(done, id + 1), event(failed, id + 2)});
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    EXPECT_EQ(handedOver().first(), QStringList{failed});
}

TEST_F(FolderWatcherTest, AFirstFailureIsRetriedOnceAfterSettling)
{
    const QString bad = make(in("bad.jpg"));
    duringHandOver = [this](const QStringList& files) {
        for (const QString& file : files)
            marks.recordFailure(file, folder.id);
    };
    startWatching(&marks);
    watcher->receive({event(bad, EventIdClock::now() + 1000)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 2; }));
    settleDown();
    EXPECT_EQ(marks.failureCount(bad, folder.id), 2);
    EXPECT_EQ(handedOver().size(), 2);
}

TEST_F(FolderWatcherTest, MustScanFindsFilesModifiedSinceTheLastLook)
{
    startWatching(nullptr);
    // Written while events were lost: the catch-up scan, not an event, finds them.
    const QString a = make(in("deep/a.jpg"));
    const QString hidden = make(in(".hidden/b.jpg"));
    watcher->receive({FileEvent{QString(), EventIdClock::nextNow(), FileEvent::mustScanSubDirs}});
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    settleDown();
    const QStringList all = handedOver().first();
    EXPECT_TRUE(all.contains(a));
    EXPECT_FALSE(all.contains(hidden));
}

// A file written just after the last look may carry an earlier time (coarse file clocks, FAT's
// two seconds): here the watcher's clock runs a second ahead of the files' times.
TEST_F(FolderWatcherTest, MustScanFindsAFileWhoseTimeLagsTheLastLook)
{
    clock = [] { return FolderWatcher::defaultClock().addMSecs(1000); };
    startWatching(nullptr);
    const QString a = make(in("a.jpg"));
    watcher->receive({FileEvent{QString(), EventIdClock::nextNow(), FileEvent::mustScanSubDirs}});
    ASSERT_TRUE(waitFor([&] { return !handedOver().isEmpty(); }));
    settleDown();
    EXPECT_EQ(handedOver(), (QList<QStringList>{{a}}));
    // Found again by the next scan, the same file is not handed over twice.
    const QString b = make(in("b.jpg"));
    watcher->receive({FileEvent{QString(), EventIdClock::nextNow(), FileEvent::mustScanSubDirs}});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 2; }));
    settleDown();
    EXPECT_EQ(handedOver(), (QList<QStringList>{{a}, {b}}));
}

TEST_F(FolderWatcherTest, ALostRootIsReportedOnceAndNoLongerHandled)
{
    const QString a = make(in("a.jpg"));
    startWatching(nullptr);
    const quint64 id = EventIdClock::now() + 1000;
    const FileEvent gone{folder.folder + "/", id, FileEvent::rootChanged};
    watcher->receive({gone});
    watcher->receive({gone, event(a, id + 1)});
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&lock); return !lost.isEmpty(); }));
    settleDown();
    QMutexLocker guard(&lock);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(lost.first().id, folder.id);
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(FolderWatcherTest, HistoryDoneAloneOnlyReportsPending)
{
    startWatching(&marks);
    const std::optional<quint64> before = marks.mark(folder.id);
    watcher->receive({FileEvent{QString(), EventIdClock::nextNow(), FileEvent::historyDone}});
    ASSERT_TRUE(waitFor([&] { return lastPending() == 0; }));
    EXPECT_EQ(marks.mark(folder.id), before);
    EXPECT_TRUE(handedOver().isEmpty());
}

TEST_F(FolderWatcherTest, WaitUntilIdleEndsAtOnceOrAtItsTimeout)
{
    const QString a = make(in("a.jpg"));
    startWatching(nullptr);
    EXPECT_TRUE(finishes(watcher->waitUntilIdle(60000), 5000));
    holdHandOvers = true;
    watcher->receive({event(a, EventIdClock::now() + 1000)});
    ASSERT_TRUE(waitFor([&] { return handedOver().size() == 1; }));
    QFuture<void> idle = watcher->waitUntilIdle(100);
    EXPECT_TRUE(finishes(idle, 10000));
}

TEST_F(FolderWatcherTest, OverlappingFoldersAreRefused)
{
    WatchFolder inner = folder;
    inner.id = QUuid::createUuid();
    inner.folder = folder.folder + "/inner";
    inner.destination = temp.path() + "/out2";
    QDir().mkpath(inner.folder);
    FolderWatcher refusing(nullptr, {});
    EXPECT_EQ(refusing.watch({folder, inner}), WatchFolder::Problem::overlapsAnotherWatchedFolder);
    EXPECT_EQ(refusing.pendingCount(), 0);
    inner.isEnabled = false;
    EXPECT_FALSE(refusing.watch({folder, inner}));
}

}
