/*
 * Runs WatchRunner on real pictures in a temporary directory and checks what it writes, moves,
 * reports and remembers. Some tests let a file reach the watched folder and wait for the
 * callbacks; others pass paths straight to handle() and then query the runner. Callbacks come on
 * the runner's thread, so what they record is shared with the test under one lock. The stored
 * marks belong to the fixture and outlive a runner, which is how a test plays a restart: it drops
 * the runner and makes another over the same marks. Because an absence cannot be waited for,
 * several tests send a later sentinel file, wait until the runner is idle and only then count.
 */
#include "BrevixCore/WatchFolders/WatchRunner.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "BrevixCore/Pipeline/CodecError.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "BrevixCore/Settings/SaveLayout.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/SecurityScope/Bookmark.h"
#include "support/PictureFixtures.h"
#include "support/QStringPrinting.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/time.h>

#include <memory>

namespace {

// A photo that the default settings make smaller: noise saved at the highest quality.
QByteArray noisyPhoto(int width, int height, quint32 seed, int quality = 100)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The generator is seeded by the caller, so the same arguments give the same picture in each
    // run, and different seeds give files with different content.
    QRandomGenerator random(seed);
    // Red and blue are random and only green follows a pattern. Such noise compresses badly, which
    // leaves the runner room to save bytes on a file of quality 100.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), (x * 3 + y) % 256, random.bounded(256)));
    return PictureFixtures::jpeg(image, quality);
}

// Gives each test its own directory, empty defaults and one watch folder. A test changes the
// folder's settings first and then calls watch(), since the folder is handed over by value in a
// list at that point.
class WatchRunnerTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    MemoryDefaultsStore defaults;
    // Bound to the defaults above, so it must be declared after them. Runners get only a pointer
    // to it and must be gone before it is.
    WatchWatermarks marks{defaults};
    WatchFolder folder;
    std::unique_ptr<WatchRunner> runner;

    QMutex lock;
    QList<WatchRunner::Run> runs;          // guarded by lock
    QList<WatchRunner::Failure> failures;  // guarded by lock
    QList<WatchRunner::Kept> kepts;        // guarded by lock
    QList<int> busyReports;                // guarded by lock
    // Optional hook for a single test, called on the thread that reports the count. Set it while
    // no runner is working, because it is read without the lock.
    std::function<void(int)> onBusy;

    void SetUp() override
    {
        folder.id = QUuid::createUuid();
        folder.folder = temp.path() + "/watch";
        folder.destination = temp.path() + "/out";
        // Only the watched folder and the source folder are made. The destination is left out, so
        // a test can see whether the runner creates it; tests that put something there first make
        // it themselves.
        QDir().mkpath(folder.folder);
        QDir().mkpath(temp.path() + "/src");
    }

    // Members are destroyed in reverse order, so the lists and the lock would go before the
    // runner, whose callbacks still use them. Dropping the runner here ends it while they exist.
    void TearDown() override { runner.reset(); }

    // Beside the watched folder but outside it: a picture can be written here unseen and then
    // renamed into the watched folder, where it appears whole in one step.
    QString src(const QString& name) const { return temp.path() + "/src/" + name; }
    QString watched(const QString& name) const { return folder.folder + "/" + name; }
    QString out(const QString& name) const { return folder.destination + "/" + name; }

    void makeRunner(int settleDelayMs = 200)
    {
        // Short delays keep the tests quick. A second call replaces the runner, and its lists of
        // runs, failures and kept files start empty again, while the marks carry on.
        WatchRunner::Options options;
        options.timing.latencyMs = 100;
        options.timing.settleDelayMs = settleDelayMs;
        options.drainTimeoutMs = 10000;
        runner = std::make_unique<WatchRunner>(&marks, options);
    }

    // Returns the recording callbacks as a plain struct, so a test can wrap one of them, calling
    // the recorder first and then adding its own step.
    WatchRunner::Callbacks callbacks()
    {
        WatchRunner::Callbacks c;
        c.onRun = [this](const WatchRunner::Run& run) { QMutexLocker guard(&lock); runs.append(run); };
        c.onFailure = [this](const WatchRunner::Failure& failure) { QMutexLocker guard(&lock); failures.append(failure); };
        c.onKept = [this](const WatchRunner::Kept& kept) { QMutexLocker guard(&lock); kepts.append(kept); };
        c.onBusy = [this](int count) {
            {
                QMutexLocker guard(&lock);
                busyReports.append(count);
            }
            // Called after the inner block has released the lock. QMutex is not recursive, so a
            // hook that took the lock while it was still held would block itself.
            if (onBusy)
                onBusy(count);
        };
        return c;
    }

    void watch(QList<WatchFolder> folders = {})
    {
        // An existing runner is kept, so a test may make one with its own delays, or set it up
        // further, before calling this.
        if (!runner)
            makeRunner();
        // An empty list stands for the fixture's own folder, so this helper cannot configure a
        // runner with no folders at all. Waiting for the future means that files added afterwards
        // meet a configured runner.
        ASSERT_TRUE(finishes(runner->configure(folders.isEmpty() ? QList<WatchFolder>{folder} : folders, callbacks())));
    }

    qsizetype runCount()
    {
        QMutexLocker guard(&lock);
        return runs.size();
    }

    QStringList runSources()
    {
        QMutexLocker guard(&lock);
        QStringList sources;
        for (const auto& run : std::as_const(runs))
            sources.append(run.source);
        return sources;
    }

    // Three photos g0.jpg to g2.jpg moved in while the watch is stopped: the next start's replay
    // hands them over as one group.
    void groupOfThreeWhileStopped(quint32 seed)
    {
        // No settling check, so the three files are not held back one by one and can be handed
        // over together.
        folder.waitUntilStable = false;
        // The folder must have been watched once before the files arrive: what is there before the
        // first watch is not replayed, and the tests using this would wait in vain.
        watch();
        ASSERT_TRUE(finishes(runner->stop()));
        for (int i = 0; i < 3; ++i) {
            const QString name = QString("g%1.jpg").arg(i);
            ASSERT_TRUE(QFile::rename(write(src(name), noisyPhoto(320, 240, seed + quint32(i))), watched(name)));
        }
    }

    // Waits until the runner has nothing in flight.
    bool idle() { return waitFor([&] { return resultOf(runner->busy()) == 0; }); }

    // Returns the path it wrote, so the call can stand directly inside a rename or a handle()
    // list.
    static QString write(const QString& path, const QByteArray& bytes) { return PictureFixtures::write(path, bytes); }
};

TEST_F(WatchRunnerTest, ACopiedPhotoIsCompressedAndTheOriginalStaysOrMovesToDone)
{
    for (const auto afterwards : {WatchFolder::Afterwards::leaveInPlace, WatchFolder::Afterwards::moveToDone}) {
        SCOPED_TRACE(int(afterwards));
        // The old runner goes before the list is cleared, so nothing can be appended between the
        // two and be counted for the next round.
        runner.reset();
        runs.clear();
        folder.afterwards = afterwards;
        // Each round has its own name because stays.jpg is still in the folder, and known to the
        // marks, when the second round begins. Picking it up again would upset the count of one.
        const QString name = afterwards == WatchFolder::Afterwards::moveToDone ? "moved" : "stays";
        const QByteArray photo = noisyPhoto(160, 120, 7);
        watch();
        ASSERT_TRUE(QFile::copy(write(src(name + ".jpg"), photo), watched(name + ".jpg")));
        ASSERT_TRUE(waitFor([&] { return runCount() == 1; }));
        const WatchRunner::Run run = runs.first();
        EXPECT_EQ(run.source, watched(name + ".jpg"));
        EXPECT_EQ(run.output, out(name + "-web.jpg"));
        EXPECT_EQ(run.originalBytes, photo.size());
        EXPECT_LT(run.outputBytes, run.originalBytes);
        EXPECT_TRUE(ImageSource::open(run.output).has_value());
        const bool moved = afterwards == WatchFolder::Afterwards::moveToDone;
        // There is no wait here, so the move into Done must have happened by the time the run is
        // reported.
        EXPECT_EQ(QFile::exists(watched(name + ".jpg")), !moved);
        EXPECT_EQ(QFile::exists(watched("Done/" + name + ".jpg")), moved);
    }
}

TEST_F(WatchRunnerTest, ASlowlyWrittenFileIsHandedOverOnceAfterItSettles)
{
    const QByteArray photo = noisyPhoto(400, 300, 11);
    // The real one-second checks: a writer's pauses stay well inside them even on a busy machine.
    makeRunner(FolderWatcherTiming().settleDelayMs);
    watch();
    QFile file(watched("slow.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Adding one rounds the chunk up, so there are at most twelve writes. For 120000 bytes the
    // chunk is 10001: eleven full writes and a shorter twelfth.
    const qsizetype chunk = photo.size() / 12 + 1;
    for (qsizetype at = 0; at < photo.size(); at += chunk) {
        file.write(photo.mid(at, chunk));
        // Pushes QFile's own buffer out, so the file on disk really grows at each step instead of
        // staying empty until close().
        file.flush();
        QThread::msleep(250); // the writer's pace over about three seconds, not a wait for a result
        QCoreApplication::processEvents();
    }
    file.close();
    ASSERT_TRUE(waitFor([&] { return runCount() == 1; }));
    // Another file afterwards shows that nothing more is on its way for the slow one.
    write(watched("after.jpg"), noisyPhoto(64, 64, 12));
    ASSERT_TRUE(waitFor([&] { return runCount() == 2; }));
    ASSERT_TRUE(idle());
    QMutexLocker guard(&lock);
    EXPECT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.first().source, watched("slow.jpg"));
    // The full size shows that the file was read after its last write and not halfway through.
    EXPECT_EQ(runs.first().originalBytes, photo.size());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(WatchRunnerTest, TwoHundredFilesDroppedAtOnceAreEachProcessedOnce)
{
    constexpr int count = 200;
    for (int i = 0; i < count; ++i)
        write(src(QString("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), noisyPhoto(40, 40, 100 + i));
    watch();
    for (int i = 0; i < count; ++i) {
        const QString name = QString("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        // Renaming finished files makes them arrive in quick succession, which writing two hundred
        // pictures into the folder would not.
        ASSERT_TRUE(QFile::rename(src(name), watched(name)));
    }
    // At least, not exactly: if a file were processed twice, the wait would still end and the
    // checks below would tell.
    ASSERT_TRUE(waitFor([&] { return runCount() >= count; }, 240000));
    write(watched("sentinel.jpg"), noisyPhoto(40, 40, 99));
    ASSERT_TRUE(waitFor([&] { return runSources().contains(watched("sentinel.jpg")); }));
    ASSERT_TRUE(idle());
    const QStringList sources = runSources();
    EXPECT_EQ(sources.size(), count + 1);
    // The list and the set built from it must both hold 201 entries, the 200 files and the
    // sentinel. A file run twice would make the set smaller than the list.
    EXPECT_EQ(QSet<QString>(sources.begin(), sources.end()).size(), count + 1);
    EXPECT_EQ(QDir(folder.destination).entryList(QDir::Files).size(), count + 1);
}

// The runner's thread is held after each output of a group of three, without turning its event
// loop: the count of the file before must arrive meanwhile, not once the group is over.
TEST_F(WatchRunnerTest, TheBusyCountGoesDownWithEachFileOfAGroupWhileTheGroupRuns)
{
    groupOfThreeWhileStopped(40);
    QWaitCondition told;
    QList<int> heldSaw; // the last count reported while the runner was held at each output
    onBusy = [&](int) { told.wakeAll(); };
    WatchRunner::Callbacks held = callbacks();
    // The capture copies the recording callback before the assignment replaces it, so record is
    // the original and does not call itself.
    held.onRun = [&, record = held.onRun](const WatchRunner::Run& run) {
        // Must come before the lock is taken, since the recorder takes the same lock. It also
        // appends the run that the expected count below relies on.
        record(run);
        QMutexLocker guard(&lock);
        // The file before this one is done: its count comes while this thread waits here.
        const int expected = 3 - int(runs.size() - 1);
        // With one run recorded the expected count is 3 - 0 = 3, with two it is 2 and with three
        // it is 1: the file just written still counts as busy.
        QDeadlineTimer deadline(10000);
        // wait() gives up the lock while it sleeps, so the count can be appended meanwhile. The
        // test is made under the lock, so no wake-up is lost between looking and sleeping. At the
        // deadline wait() returns false and the loop ends, leaving the wrong count to be recorded
        // instead of a hang.
        while (busyReports.value(busyReports.size() - 1, -1) != expected && told.wait(&lock, deadline)) {
        }
        heldSaw.append(busyReports.value(busyReports.size() - 1, -1));
    };
    ASSERT_TRUE(finishes(runner->configure({folder}, held)));
    ASSERT_TRUE(waitFor([&] { return runCount() == 3; }, 60000));
    ASSERT_TRUE(idle());
    runner.reset(); // before what its callbacks hold goes
    QMutexLocker guard(&lock);
    EXPECT_EQ(heldSaw, (QList<int>{3, 2, 1}));
    // One report of 3 for the whole group, then one for each finished file. The first watch and
    // stop, with an empty folder, must add no report.
    EXPECT_EQ(busyReports, (QList<int>{3, 2, 1, 0}));
}

// Deleted by the user while the runner works on the file before it: nothing to compress and
// nothing failed, and the count still ends at 0.
TEST_F(WatchRunnerTest, AFileDeletedBeforeItsTurnIsPassedOverWithoutAFailure)
{
    groupOfThreeWhileStopped(60);
    QString deleted;
    WatchRunner::Callbacks deleting = callbacks();
    deleting.onRun = [&, record = deleting.onRun](const WatchRunner::Run& run) {
        record(run);
        // Between two files of the group: one not begun yet goes.
        if (deleted.isEmpty()) {
            // The order within the group is not assumed. If g0 came first, g1 is still waiting; if
            // g1 or g2 came first, g0 is.
            deleted = run.source == watched("g0.jpg") ? QString("g1") : QString("g0");
            QFile::remove(watched(deleted + ".jpg"));
        }
    };
    ASSERT_TRUE(finishes(runner->configure({folder}, deleting)));
    ASSERT_TRUE(waitFor([&] { return runCount() == 2; }, 60000));
    ASSERT_TRUE(idle());
    runner.reset();
    EXPECT_FALSE(runSources().contains(watched(deleted + ".jpg")));
    EXPECT_TRUE(failures.isEmpty()) << failures.value(0).reason.toStdString();
    EXPECT_EQ(busyReports.value(busyReports.size() - 1), 0);
    EXPECT_FALSE(QFile::exists(out(deleted + "-web.jpg")));
}

TEST_F(WatchRunnerTest, AFileAddedWhileStoppedIsProcessedOnceAfterARestart)
{
    // There before the folder was first watched: never replayed.
    write(watched("already.jpg"), noisyPhoto(64, 64, 9));
    QThread::msleep(20); // file times are coarser than the clock
    watch();
    write(watched("before.jpg"), noisyPhoto(64, 64, 1));
    ASSERT_TRUE(waitFor([&] { return runCount() == 1; }));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(finishes(runner->stop()));
    runner.reset(); // the application quits

    write(watched("meanwhile.jpg"), noisyPhoto(64, 64, 2));
    // Moved in while closed, carrying an old modification time.
    const QString aged = write(src("aged.jpg"), noisyPhoto(64, 64, 3));
    // Access and modification time, both far in the past. A rename keeps them, so a runner that
    // looked only for recent modification times would miss this file.
    const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(aged).constData(), old), 0);
    ASSERT_TRUE(QFile::rename(aged, watched("aged.jpg")));

    watch(); // a new runner over the same stored marks
    // The list was not cleared at the restart: before.jpg from the first runner plus the two files
    // that arrived in between make three.
    ASSERT_TRUE(waitFor([&] { return runCount() == 3; }));
    write(watched("sentinel.jpg"), noisyPhoto(64, 64, 4));
    ASSERT_TRUE(waitFor([&] { return runSources().contains(watched("sentinel.jpg")); }));
    ASSERT_TRUE(idle());
    QStringList sources = runSources();
    // The order of the hand-overs is not part of the promise, so the names are sorted. The missing
    // already.jpg and the single before.jpg are what is being checked.
    sources.sort();
    EXPECT_EQ(sources, (QStringList{watched("aged.jpg"), watched("before.jpg"), watched("meanwhile.jpg"),
                           watched("sentinel.jpg")}));
}

TEST_F(WatchRunnerTest, ADeletedWatchedFolderIsReportedAsUnreachable)
{
    // Made by hand because the handler below has to be set before the folder is watched.
    makeRunner();
    QList<WatchRunner::Unreachable> reported;
    QMutex reportedLock;
    ASSERT_TRUE(finishes(runner->setOnUnreachable([&](const WatchRunner::Unreachable& lost) {
        QMutexLocker guard(&reportedLock);
        reported.append(lost);
    })));
    watch();
    ASSERT_TRUE(QDir(folder.folder).removeRecursively());
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&reportedLock); return !reported.isEmpty(); }));
    const WatchRunner::Unreachable expected{folder.id, folder.folder, false};
    EXPECT_EQ(reported.first(), expected);
    // The loss is not only announced once but also kept, so it can still be asked for later.
    EXPECT_EQ(resultOf(runner->unreachable()), QList<WatchRunner::Unreachable>{expected});
}

TEST_F(WatchRunnerTest, AnOutputNameTakenDuringTheWorkIsNotOverwritten)
{
    // Another program claims the output's name once the file is in flight.
    onBusy = [this](int count) {
        // A count above zero means the photo is in flight. The existence check keeps later reports
        // from writing the file again.
        if (count > 0 && !QFile::exists(out("photo-web.jpg")))
            write(out("photo-web.jpg"), "theirs");
    };
    QDir().mkpath(folder.destination);
    watch();
    write(watched("photo.jpg"), noisyPhoto(120, 90, 5));
    ASSERT_TRUE(waitFor([&] { return runCount() == 1; }));
    // The taken name is left alone and a number goes before the extension: photo-web.jpg becomes
    // photo-web (2).jpg.
    EXPECT_EQ(runs.first().output, out("photo-web (2).jpg"));
    QFile theirs(out("photo-web.jpg"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("theirs"));
}

TEST_F(WatchRunnerTest, ADamagedFileFailsAndIsGivenUpAtItsSecondFailure)
{
    makeRunner();
    watch();
    QByteArray cut = noisyPhoto(64, 64, 6);
    // Drops the second half, so the file still starts as a JPEG but its data ends early.
    cut.chop(cut.size() / 2);
    // Kept outside the watched folder, so the only attempts are the two calls of handle() below
    // and the watcher adds none.
    const QString damaged = write(src("damaged.jpg"), cut);
    for (int attempt = 0; attempt < 2; ++attempt)
        ASSERT_TRUE(finishes(runner->handle({damaged}, folder)));
    const QList<WatchRunner::Failure> all = resultOf(runner->failures());
    ASSERT_EQ(all.size(), 2);
    EXPECT_FALSE(all[0].givenUp);
    EXPECT_TRUE(all[1].givenUp);
    EXPECT_EQ(all[0].reason, CodecError::damaged().description());
    EXPECT_TRUE(resultOf(runner->runs()).isEmpty());
}

// Two outputs, the second of which cannot be written: the retry does not report the first output
// again, and its failure gives the file up.
TEST_F(WatchRunnerTest, AFileWhoseSecondOutputKeepsFailingIsGivenUpAndItsFirstOutputCountsOnce)
{
    // Each output gets a folder named after it, here First and Second inside the destination, so
    // one can be blocked without touching the other.
    folder.settings.saveInto = SaveLayout::folderEach;
    OutputSpec first;
    first.id = "first";
    first.name = "First";
    OutputSpec second = first;
    second.id = "second";
    second.name = "Second";
    folder.settings.outputs = {first, second};
    makeRunner();
    watch();
    QDir().mkpath(folder.destination);
    // A plain file already holds the name, so no folder can be made there and the second output
    // fails at each attempt.
    write(out("Second"), "a file where the second output's folder would go");
    const QString photo = write(src("photo.jpg"), noisyPhoto(160, 120, 3));
    for (int attempt = 0; attempt < 2; ++attempt)
        ASSERT_TRUE(finishes(runner->handle({photo}, folder)));
    EXPECT_EQ(resultOf(runner->runs()).size(), 1);
    const QList<WatchRunner::Failure> all = resultOf(runner->failures());
    ASSERT_EQ(all.size(), 2);
    EXPECT_FALSE(all[0].givenUp);
    EXPECT_TRUE(all[1].givenUp);
    // One file after two attempts: the retry did not write the first output again under a numbered
    // name.
    EXPECT_EQ(QDir(out("First")).entryList(QDir::Files).size(), 1);
}

TEST_F(WatchRunnerTest, OriginalsThatWouldNotGetSmallerAreKept)
{
    // A small, rough JPEG written at the highest quality only grows; its name has a capital extension.
    folder.settings.quality = 1.0;
    const QByteArray rough = noisyPhoto(64, 64, 8, 20);
    for (const auto afterwards : {WatchFolder::Afterwards::leaveInPlace, WatchFolder::Afterwards::moveToDone}) {
        SCOPED_TRACE(int(afterwards));
        folder.afterwards = afterwards;
        // Clears what the round before may have left, so that the check for a destination that was
        // never made means something.
        QDir(folder.destination).removeRecursively();
        marks.forget(folder.id); // the same file again: done the first time
        const QString original = write(watched("ROUGH.JPG"), rough);
        // A new runner for each round, so that kepts() holds this round's file alone. It is not
        // configured: handle() works on the folder passed to it.
        makeRunner();
        ASSERT_TRUE(finishes(runner->handle({original}, folder)));
        const QList<WatchRunner::Kept> kept = resultOf(runner->kepts());
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().reason, WatchRunner::Kept::Reason::alreadySmallest);
        EXPECT_TRUE(resultOf(runner->runs()).isEmpty());
        // Left in place, a kept original produces nothing, not even the destination folder. Moved
        // to Done, it still gets a file in the destination, with the extension in small letters,
        // while the original keeps its name as it was.
        if (afterwards == WatchFolder::Afterwards::leaveInPlace) {
            EXPECT_FALSE(QDir(folder.destination).exists());
            EXPECT_TRUE(QFile::exists(original));
        } else {
            EXPECT_TRUE(QFile::exists(out("ROUGH-web.jpg")));
            EXPECT_TRUE(QFile::exists(watched("Done/ROUGH.JPG")));
        }
    }
    // Written in another format, the output is written even when larger.
    folder.afterwards = WatchFolder::Afterwards::leaveInPlace;
    folder.settings.format = OutputFormat::png;
    const QString original = write(watched("rough2.jpg"), rough);
    makeRunner();
    ASSERT_TRUE(finishes(runner->handle({original}, folder)));
    const QList<WatchRunner::Run> written = resultOf(runner->runs());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().output, out("rough2-web.png"));
    // One file counted and nothing saved: an output larger than its original adds zero and does
    // not lower the total.
    EXPECT_EQ(resultOf(runner->savedBytesTotal()), (std::pair<int, qint64>(1, 0)));
}

TEST_F(WatchRunnerTest, AnimatedPicturesAreKeptAndFiledLikeKeptOriginals)
{
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    const QString original = write(watched("anim.gif"), PictureFixtures::gif(16, 16, 3));
    makeRunner();
    ASSERT_TRUE(finishes(runner->handle({original}, folder)));
    const QList<WatchRunner::Kept> kept = resultOf(runner->kepts());
    ASSERT_EQ(kept.size(), 1);
    // The reason is animation and not alreadySmallest, though the file is then filed in the same
    // way.
    EXPECT_EQ(kept.first().reason, WatchRunner::Kept::Reason::animation);
    EXPECT_TRUE(QFile::exists(out("anim-web.gif")));
    EXPECT_TRUE(QFile::exists(watched("Done/anim.gif")));
}

TEST_F(WatchRunnerTest, FoldersInATrashOrDisabledAreNotWatched)
{
    makeRunner();
    EXPECT_EQ(resultOf(runner->savedBytesTotal()), (std::pair<int, qint64>(0, 0)));
    WatchFolder off = folder;
    off.isEnabled = false;
    watch({off});
    // A folder switched off is not the same as one that is lost, so it is not reported.
    EXPECT_TRUE(resultOf(runner->unreachable()).isEmpty());
    EXPECT_EQ(resultOf(runner->openScopeCount()), 0);

    const QString trashed = temp.path() + "/.Trash-1000/files/old";
    QDir().mkpath(trashed);
    // Copied before the fixture's folder gets its bookmark, then given its own id, paths and
    // bookmark, so the two share nothing that could confuse the reports.
    WatchFolder inTrash = folder;
    inTrash.id = QUuid::createUuid();
    inTrash.folder = trashed;
    inTrash.destination = temp.path() + "/out2";
    inTrash.folderBookmark = Bookmark::make(trashed);
    folder.folderBookmark = Bookmark::make(folder.folder);
    watch({inTrash, folder});
    // The folder exists on disk, yet lying in a trash is enough to report it as unreachable. The
    // ordinary folder beside it is still watched.
    EXPECT_EQ(resultOf(runner->unreachable()), (QList<WatchRunner::Unreachable>{{inTrash.id, trashed, false}}));
    // Only the ordinary folder holds a scope open; none may stay open for the one in the trash.
    EXPECT_EQ(resultOf(runner->openScopeCount()), 1);
    EXPECT_TRUE(resultOf(runner->rebookmarked()).isEmpty());

    // Stopping an idle runner with nothing in flight reports nothing.
    ASSERT_TRUE(finishes(runner->stop()));
    ASSERT_TRUE(finishes(runner->stop()));
    QMutexLocker guard(&lock);
    EXPECT_TRUE(busyReports.isEmpty());
}

TEST(WatchRunnerTrashTest, TrashFoldersAreRecognised)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // None of these folders is made here, so the answer must come from the path itself. The last
    // two show that a folder name has to match as a whole: "Trash talk" and ".Trashy" merely begin
    // like one.
    const QList<std::pair<QString, bool>> cases = {
        {dataHome + "/Trash/files/Photos", true},
        {"/media/usb/.Trash-1000/files/Photos", true},
        {"/media/usb/.Trash/1000/files/Photos", true},
        {"/Volumes/x/.Trashes/501/Photos", true},
        {"/home/someone/Pictures/Trash talk", false},
        {"/home/someone/.Trashy/Photos", false},
    };
    for (const auto& [path, inTrash] : cases)
        EXPECT_EQ(WatchRunner::isInTrash(path), inTrash) << path.toStdString();
}

TEST_F(WatchRunnerTest, OverlappingConfigureAndStopCallsRunInTurn)
{
    makeRunner();
    // With a bookmark the folder opens a scope, which makes the count below able to show a
    // configuration that was not closed again.
    folder.folderBookmark = Bookmark::make(folder.folder);
    // Not awaited one by one: each call runs whole before the next begins, so the last one wins.
    QFuture<void> first = runner->configure({folder}, callbacks());
    QFuture<void> stopped = runner->stop();
    QFuture<void> last = runner->configure({folder}, callbacks());
    ASSERT_TRUE(finishes(last));
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(stopped.isFinished());
    // One and not two: the stop in the middle closed the scope of the first call before the last
    // call opened its own.
    EXPECT_EQ(resultOf(runner->openScopeCount()), 1);
    write(watched("photo.jpg"), noisyPhoto(64, 64, 13));
    ASSERT_TRUE(waitFor([&] { return runCount() == 1; }));
    ASSERT_TRUE(finishes(runner->stop()));
    EXPECT_EQ(resultOf(runner->openScopeCount()), 0);
}

}
