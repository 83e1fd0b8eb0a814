// Watch folders across quits, reconfigurations, kills and restarts, as the application runs them:
// real inotify, real files and the real preferences file, read afresh by every new runner.
#include "BrevixCore/WatchFolders/WatchRunLedger.h"
#include "BrevixCore/WatchFolders/WatchRunner.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

QImage noise(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), (x * 3 + y) % 256, random.bounded(256)));
    return image;
}

// A photo that the default settings make smaller: noise saved at the highest quality.
QByteArray photo(int side, quint32 seed)
{
    return PictureFixtures::jpeg(noise(side, seed), 100);
}

// Settling that never ends within a test: a file accepted with it stays in flight.
constexpr int endlessSettleMs = 600000;

class WatchResumeTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString preferences;
    WatchFolder folder;

    std::unique_ptr<FileDefaultsStore> store;
    std::unique_ptr<WatchWatermarks> marks;
    std::unique_ptr<WatchRunner> runner;

    QMutex lock;
    QStringList runs;      // sources, guarded by lock
    QStringList failures;  // guarded by lock
    int busy = 0;          // the last count reported, guarded by lock
    std::function<void(const WatchRunner::Failure&)> onFailure;
    std::function<void(const WatchRunner::Run&)> onRun; // called on the runner's thread

    void SetUp() override
    {
        preferences = temp.path() + "/config/tessary/preferences.json";
        folder.id = QUuid::createUuid();
        folder.folder = temp.path() + "/watch";
        folder.destination = temp.path() + "/out";
        QDir().mkpath(folder.folder);
        QDir().mkpath(temp.path() + "/src");
    }

    void TearDown() override { quit(); }

    QString src(const QString& name) const { return temp.path() + "/src/" + name; }
    QString watched(const QString& name) const { return folder.folder + "/" + name; }

    // The application starts: the preferences are read from the file.
    void open(int settleMs = 50)
    {
        store = std::make_unique<FileDefaultsStore>(preferences);
        marks = std::make_unique<WatchWatermarks>(*store);
        WatchRunner::Options options;
        options.timing.latencyMs = 50;
        options.timing.settleDelayMs = settleMs;
        options.drainTimeoutMs = 10000;
        runner = std::make_unique<WatchRunner>(marks.get(), options);
        configure();
    }

    void configure() { ASSERT_TRUE(finishes(runner->configure({folder}, callbacks()))); }

    // The application quits: the watch stops and the preferences are written.
    void quit()
    {
        if (runner) {
            EXPECT_TRUE(finishes(runner->stop()));
        }
        runner.reset();
        marks.reset();
        store.reset();
    }

    WatchRunner::Callbacks callbacks()
    {
        WatchRunner::Callbacks c;
        c.onRun = [this](const WatchRunner::Run& run) {
            {
                QMutexLocker guard(&lock);
                runs.append(run.source);
            }
            if (onRun)
                onRun(run);
        };
        c.onFailure = [this](const WatchRunner::Failure& failure) {
            {
                QMutexLocker guard(&lock);
                failures.append(failure.source);
            }
            if (onFailure)
                onFailure(failure);
        };
        c.onBusy = [this](int count) { QMutexLocker guard(&lock); busy = count; };
        return c;
    }

    int busyCount()
    {
        QMutexLocker guard(&lock);
        return busy;
    }

    QStringList runSources()
    {
        QMutexLocker guard(&lock);
        return runs;
    }

    // A last picture, handed over after everything before it: once it is done and nothing is in
    // flight, whatever was coming has come.
    void drain()
    {
        const QString name = QString("sentinel%1.jpg").arg(++sentinels);
        const QString sentinel = PictureFixtures::write(src(name), photo(24, 999));
        ASSERT_TRUE(QFile::rename(sentinel, watched(name)));
        ASSERT_TRUE(waitFor([&] { return runSources().contains(watched(name)); }));
        ASSERT_TRUE(waitFor([&] { return resultOf(runner->busy()) == 0; }));
    }
    int sentinels = 0;

    // What was compressed, the sentinels left out, in order of name.
    QStringList compressed()
    {
        QStringList sources;
        for (const QString& source : runSources())
            if (!source.startsWith(watched("sentinel")))
                sources.append(source);
        sources.sort();
        return sources;
    }

    QStringList outputs() const
    {
        QStringList found;
        QDirIterator it(folder.destination, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    }

    // A picture arriving as a user's file manager brings it: copied in, or moved in.
    QString arrive(const QString& name, bool moved, quint32 seed)
    {
        const QString from = PictureFixtures::write(src(name), photo(32, seed));
        if (moved)
            EXPECT_TRUE(QFile::rename(from, watched(name)));
        else
            EXPECT_TRUE(QFile::copy(from, watched(name)));
        return watched(name);
    }
};

TEST_F(WatchResumeTest, AFileStillSettlingAtAQuitOrAReconfigurationIsCompressedOnceAfterwards)
{
    for (const bool reconfigured : {false, true}) {
        SCOPED_TRACE(reconfigured ? "reconfigured" : "quit");
        folder.waitUntilStable = true;
        open(endlessSettleMs);
        const QString copied = arrive(QString("copied%1.jpg").arg(reconfigured), false, 1);
        const QString moved = arrive(QString("moved%1.jpg").arg(reconfigured), true, 2);
        ASSERT_TRUE(waitFor([&] { return busyCount() == 2; }));
        // A settings change stops the watch and starts another; a quit ends the process.
        folder.waitUntilStable = false;
        if (reconfigured) {
            configure();
        } else {
            quit();
            open();
        }
        drain();
        EXPECT_EQ(compressed(), (QStringList{copied, moved}));
        EXPECT_EQ(outputs().size(), 3);
        quit();
        QDir(folder.destination).removeRecursively();
        runs.clear();
    }
}

// The quit's interrupt, as the first file of a burst is written: the files not begun stay for the
// next start, which compresses each of them once.
TEST_F(WatchResumeTest, FilesLeftUnbegunAtAnInterruptAreCompressedOnceAtTheNextStart)
{
    folder.waitUntilStable = false;
    open();
    QStringList arrived;
    for (int i = 0; i < 3; ++i)
        PictureFixtures::write(src(QString("burst%1.jpg").arg(i)), photo(48, 30 + quint32(i)));
    onRun = [this](const WatchRunner::Run&) { runner->interrupt(); };
    for (int i = 0; i < 3; ++i) {
        const QString name = QString("burst%1.jpg").arg(i);
        ASSERT_TRUE(QFile::rename(src(name), watched(name)));
        arrived.append(watched(name));
    }
    ASSERT_TRUE(waitFor([&] { return runSources().size() == 1; }));
    quit();
    EXPECT_EQ(runSources().size(), 1);
    EXPECT_EQ(outputs().size(), 1);

    onRun = {};
    open();
    drain();
    EXPECT_EQ(compressed(), arrived);
    EXPECT_EQ(outputs().size(), 4);
}

TEST_F(WatchResumeTest, WhatChangedWhileClosedIsCompressedAndNothingElse)
{
    open();
    const QString kept = arrive("kept.jpg", true, 3);
    QDir().mkpath(watched("trip"));
    const QString inner = PictureFixtures::write(watched("trip/inner.jpg"), photo(32, 4));
    ASSERT_TRUE(waitFor([&] { return runSources().size() == 2; }));
    // Renamed while watched: the same pictures.
    ASSERT_TRUE(QDir().rename(watched("trip"), watched("trip 2024")));
    drain();
    quit();

    // While closed: attributes changed, a folder renamed, a folder of old pictures moved in, a
    // new picture copied in.
    ASSERT_EQ(::chmod(NativeNames::encode(kept).constData(), 0600), 0);
    ASSERT_EQ(::utimes(NativeNames::encode(kept).constData(), nullptr), 0);
    ASSERT_EQ(::utimes(NativeNames::encode(watched("trip 2024/inner.jpg")).constData(), nullptr), 0);
    ASSERT_TRUE(QDir().rename(watched("trip 2024"), watched("trip")));
    QDir().mkpath(src("album"));
    const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const char* name : {"album/a.jpg", "album/b.jpg"}) {
        PictureFixtures::write(src(name), photo(32, 5));
        ASSERT_EQ(::utimes(NativeNames::encode(src(name)).constData(), old), 0);
    }
    ASSERT_TRUE(QDir().rename(src("album"), watched("album")));
    const QString fresh = arrive("fresh.jpg", false, 6);

    runs.clear();
    open();
    drain();
    EXPECT_EQ(compressed(), (QStringList{watched("album/a.jpg"), watched("album/b.jpg"), fresh}));
    Q_UNUSED(inner);
}

// The application killed in the middle of a burst: after the restart every picture has been
// compressed, and at most the one in progress at the kill twice.
TEST_F(WatchResumeTest, AKilledRunnerRedoesAtMostTheFileInProgress)
{
    constexpr int count = 300;
    folder.waitUntilStable = false;
    for (int i = 0; i < count; ++i)
        PictureFixtures::write(src(QString("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), photo(16, 100 + i));
    // The folder gets its mark as the list is saved, before the child starts.
    {
        FileDefaultsStore first(preferences);
        WatchWatermarks(first).advance(WatchWatermarks(first).currentEventID(), folder.id);
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(TESSARY_WATCH_CHILD,
        {preferences, QString::fromStdString(folder.toJson().dump()), QString::number(50)});
    QStringList childRuns;
    auto readChild = [&] {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (line.startsWith("run "))
                childRuns.append(line.mid(4));
            else if (line == "watching")
                childRuns.append(QString());
        }
    };
    ASSERT_TRUE(waitFor([&] { readChild(); return childRuns.contains(QString()); }));
    childRuns.clear();
    for (int i = 0; i < count; ++i) {
        const QString name = QString("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::rename(src(name), watched(name)));
    }
    ASSERT_TRUE(waitFor([&] { readChild(); return childRuns.size() >= count / 3; }, 60000));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    readChild();
    ASSERT_LT(childRuns.size(), count) << "the burst ended before the kill";

    open();
    ASSERT_TRUE(waitFor([&] { return childRuns.size() + runSources().size() >= count; }, 120000));
    drain();
    const QStringList after = compressed();
    QSet<QString> all(childRuns.begin(), childRuns.end());
    int twice = 0;
    for (const QString& source : std::as_const(after))
        twice += all.contains(source) ? 1 : 0;
    all.unite(QSet<QString>(after.begin(), after.end()));
    EXPECT_EQ(all.size(), count);
    EXPECT_LE(twice, 1);
    // Each picture's output once, and the sentinel's: the picture in progress at the kill is done
    // again, but its output, when the kill came after it reached its name, is found, not made twice.
    EXPECT_EQ(outputs().size(), count + 1);
    // And each is counted once for the history, the kill's in-between included.
    qint64 written = 0;
    for (const QString& output : outputs())
        written += QFileInfo(output).size();
    const WatchRunLedger::Totals counted = WatchRunLedger(*store).uncounted().value(folder.id);
    EXPECT_EQ(counted.files, count + 1);
    EXPECT_EQ(counted.resultBytes, written);
}

// "Move it to a Done folder", killed again and again right after an original moved into "Done"
// and before its output was counted (the watcher never looks inside "Done" again): every output
// on disk is in the history once, and every original is in "Done".
TEST_F(WatchResumeTest, KillsBetweenTheMoveIntoDoneAndTheCountLoseNoOutputFromTheHistory)
{
    constexpr int count = 7;
    folder.waitUntilStable = false;
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    for (int i = 0; i < count; ++i)
        PictureFixtures::write(src(QString("p%1.jpg").arg(i)), photo(32, 200 + quint32(i)));
    {
        FileDefaultsStore first(preferences);
        WatchWatermarks(first).advance(WatchWatermarks(first).currentEventID(), folder.id);
    }
    const auto waiting = [&] { return QDir(folder.folder).entryList({"*.jpg"}, QDir::Files).size(); };
    int kills = 0;
    for (int round = 0; round < count && (round == 0 || waiting() > 1); ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each run finishes one file whole, then dies between the next one's move and its count.
        child.start(TESSARY_WATCH_CHILD,
            {preferences, QString::fromStdString(folder.toJson().dump()), QString::number(50), QString::number(2)});
        // The first run is given the files once it watches. Each later one finds the rest in the
        // history from its start and may work through to its kill before it has said "watching".
        if (round == 0) {
            ASSERT_TRUE(waitFor([&] { return child.canReadLine() && child.readLine().trimmed() == "watching"; }));
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(QFile::rename(src(QString("p%1.jpg").arg(i)), watched(QString("p%1.jpg").arg(i))));
        }
        ASSERT_TRUE(child.waitForFinished(60000)) << "round " << round << ": never reached its second move";
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        ++kills;
    }
    EXPECT_GE(kills, 3);

    open();
    drain();
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(QDir(watched("Done")).entryList(QDir::Files).size(), count + 1); // the sentinel's too
    const QStringList written = outputs();
    EXPECT_EQ(written.size(), count + 1);
    qint64 bytes = 0;
    for (const QString& output : written)
        bytes += QFileInfo(output).size();
    const WatchRunLedger::Totals counted = WatchRunLedger(*store).uncounted().value(folder.id);
    EXPECT_EQ(counted.files, count + 1);
    EXPECT_EQ(counted.resultBytes, bytes);
}

// Killed while files settle, copied in and moved in: both are compressed once after the restart.
TEST_F(WatchResumeTest, FilesSettlingWhenTheProcessIsKilledAreCompressedAfterTheRestart)
{
    folder.waitUntilStable = true;
    quint64 initialMark = 0;
    {
        FileDefaultsStore first(preferences);
        initialMark = WatchWatermarks(first).currentEventID();
        WatchWatermarks(first).advance(initialMark, folder.id);
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(TESSARY_WATCH_CHILD,
        {preferences, QString::fromStdString(folder.toJson().dump()), QString::number(endlessSettleMs)});
    QStringList lines;
    auto heard = [&](const QString& line) {
        while (child.canReadLine())
            lines.append(QString::fromUtf8(child.readLine()).trimmed());
        return lines.contains(line);
    };
    ASSERT_TRUE(waitFor([&] { return heard("watching"); }));
    const QString copied = arrive("copied.jpg", false, 7);
    const QString moved = arrive("moved.jpg", true, 8);
    ASSERT_TRUE(waitFor([&] { return heard("busy 2"); }));
    // The marks the child keeps while the two settle have reached the file: the kill finds them.
    ASSERT_TRUE(waitFor([&] {
        FileDefaultsStore onDisk(preferences);
        return WatchWatermarks(onDisk).mark(folder.id).value_or(0) > initialMark;
    }));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));

    folder.waitUntilStable = false;
    open();
    drain();
    EXPECT_EQ(compressed(), (QStringList{copied, moved}));
}

TEST_F(WatchResumeTest, ARetryAfterAFailedMoveIntoDoneWritesNoSecondOutput)
{
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    // A file where the "Done" folder belongs: the first move fails. The user clears it away.
    PictureFixtures::write(watched("Done"), "in the way");
    onFailure = [this](const WatchRunner::Failure&) { QFile::remove(watched("Done")); };
    open();
    const QString original = arrive("photo.jpg", true, 9);
    ASSERT_TRUE(waitFor([&] { return runSources().contains(original); }));
    drain();
    EXPECT_EQ(failures, QStringList{original});
    EXPECT_EQ(outputs().size(), 2); // the photo's and the sentinel's
    EXPECT_TRUE(QFile::exists(watched("Done/photo.jpg")));
}

namespace {

QString blockedDone; // where the test's fault point puts a file in the way of "Done"

void blockDoneOnce(const char* site)
{
    if (std::strcmp(site, "watch.moveToDone") != 0 || blockedDone.isEmpty())
        return;
    PictureFixtures::write(blockedDone, "in the way");
    blockedDone.clear();
}

}

// "Done" made unusable between the output's write and the original's move: the file fails in
// words and nothing is counted for it, nor left to be counted by a later start; once "Done" is
// clear again, the retry moves the original and counts its one output once.
TEST_F(WatchResumeTest, ADoneFolderBlockedBetweenTheOutputAndTheMoveCountsTheOutputOnlyOnceMoved)
{
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    blockedDone = watched("Done");
    FaultPoints::setHandler(&blockDoneOnce);
    const auto unhook = qScopeGuard([] { FaultPoints::setHandler(nullptr); });
    QStringList reasons;
    QStringList countedAtTheFailure;
    onFailure = [&](const WatchRunner::Failure& failure) {
        reasons.append(failure.reason);
        countedAtTheFailure.append(QString::number(WatchRunLedger(*store).uncounted().value(folder.id).files));
        // A later start finds nothing of the failed move to count.
        WatchRunLedger(*store).settleMoves();
        countedAtTheFailure.append(QString::number(WatchRunLedger(*store).uncounted().value(folder.id).files));
        QFile::remove(watched("Done"));
    };
    open();
    const QString original = arrive("photo.jpg", true, 16);
    ASSERT_TRUE(waitFor([&] { return runSources().contains(original); }));
    drain();
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons.first().isEmpty());
    EXPECT_EQ(countedAtTheFailure, (QStringList{"0", "0"}));
    EXPECT_EQ(outputs().size(), 2); // the photo's and the sentinel's
    EXPECT_TRUE(QFile::exists(watched("Done/photo.jpg")));
    EXPECT_EQ(WatchRunLedger(*store).uncounted().value(folder.id).files, 2);
}

TEST_F(WatchResumeTest, APictureThatWouldNotShrinkIsNeverCopiedWithTheLocationTheSettingsDrop)
{
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    folder.settings.quality = 1.0; // a rough picture saved at the top quality only grows
    ASSERT_FALSE(folder.settings.metadata.location);
    PictureFixtures::Metadata located;
    located.latitude = 48.85;
    located.longitude = 2.35;
    const QByteArray tagged = PictureFixtures::withMetadata(PictureFixtures::jpeg(noise(48, 10), 20), located);
    ASSERT_FALSE(tagged.isEmpty());
    open();
    const QString original = PictureFixtures::write(src("located.jpg"), tagged);
    ASSERT_TRUE(QFile::rename(original, watched("located.jpg")));
    ASSERT_TRUE(waitFor([&] { return runSources().contains(watched("located.jpg")); }));
    const QStringList written = outputs();
    ASSERT_EQ(written.size(), 1);
    const auto output = ImageSource::open(written.first());
    ASSERT_TRUE(output.has_value());
    EXPECT_TRUE(output->properties().value_or(QVariantMap()).value(ImageProperty::gpsDictionary).toMap().isEmpty());
    EXPECT_TRUE(QFile::exists(watched("Done/located.jpg")));
}

TEST_F(WatchResumeTest, ANameThatIsNoUtf8ReachesTheRunnerByteForByte)
{
    open();
    const QByteArray name = NativeNames::encode(folder.folder) + "/snap\xff\xfe.jpg";
    const QByteArray bytes = photo(32, 11);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    ASSERT_TRUE(waitFor([&] { return !runSources().isEmpty(); }));
    EXPECT_EQ(NativeNames::encode(runSources().first()), name);
    EXPECT_TRUE(failures.isEmpty());
    const QList<WatchRunner::Run> written = resultOf(runner->runs());
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(FilePaths::isRegularFile(written.first().output));
}

// Files that change under the watcher while they settle: the version that stays is compressed,
// once; a destination that cannot be written fails the file, which is tried once more and then
// given up, with nothing written.
TEST_F(WatchResumeTest, FilesChangedWhileSettlingAndAnUnwritableDestination)
{
    folder.waitUntilStable = true;
    open(150);
    const QString replaced = arrive("replaced.jpg", false, 12);
    const QString cut = arrive("cut.jpg", false, 13);
    ASSERT_TRUE(waitFor([&] { return busyCount() == 2; }));
    const QByteArray second = photo(40, 14);
    PictureFixtures::write(src("second.jpg"), second);
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(QFile::rename(src("second.jpg"), replaced));
    ASSERT_TRUE(QFile::resize(cut, 100)); // the writer started over and was cut short
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&lock); return runs.contains(replaced) && failures.size() == 2; }));
    EXPECT_EQ(failures, (QStringList{cut, cut})); // a damaged picture: tried once more, given up
    ASSERT_EQ(outputs().size(), 1);
    EXPECT_GT(QFileInfo(outputs().first()).size(), 0);

    quit();
    QDir(folder.destination).removeRecursively();
    PictureFixtures::write(folder.destination, "a file where the destination should be");
    failures.clear();
    runs.clear();
    folder.waitUntilStable = false;
    open();
    const QString blocked = arrive("blocked.jpg", true, 15);
    ASSERT_TRUE(waitFor([&] { QMutexLocker guard(&lock); return failures.size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return resultOf(runner->busy()) == 0; }));
    EXPECT_EQ(failures, (QStringList{blocked, blocked}));
    EXPECT_TRUE(runSources().isEmpty());
    EXPECT_TRUE(QFile::exists(blocked));
}

}
