/*
 * Runs whole batches through a CompressionEngine, whose operations answer with futures, and checks
 * items, snapshots, staging folders and saved files. The test thread keeps processing events while
 * it waits, because the snapshots of a stream are delivered through its event loop. Most cases use
 * an encoder that returns three bytes, so they exercise the queue and not the codecs; two use the
 * real pipeline. Ageing folders by changing their times stands in for waiting. The last test
 * covers the limits derived from processors and memory.
 */
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Engine/MachineResources.h"

#include "support/PictureFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Waits for a future while the test thread keeps delivering queued snapshots; never a sleep.
template<typename T>
bool waitForFuture(const QFuture<T>& future, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more round after the future has finished delivers what was queued for this thread just
    // before.
    QCoreApplication::processEvents();
    return future.isFinished();
}

template<typename T>
T engineResultOf(const QFuture<T>& future)
{
    // After a timeout this records a failure, but result() then still blocks until the future
    // finishes.
    EXPECT_TRUE(waitForFuture(future));
    return future.result();
}

// Never opens the path it is given, so the files of a batch need not be pictures, nor even exist.
PictureEncoder fastEncoder()
{
    return [](const QString&, const CompressionSettings&, const CropChoice&, const Orientation&,
              const std::optional<Watermark::BatchPlace>&, double) -> CodecOutcome<EncodedPicture> {
        return EncodedPicture{QByteArray(3, 'x'), 1, 1};
    };
}

int modeOf(const QString& path)
{
    // lstat() reports on a link itself, not on its target. The mask keeps the permission and
    // special bits and drops the file type.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

void age(const QString& path, qint64 seconds)
{
    const time_t when = time(nullptr) - time_t(seconds);
    // Sets access and modification time alike, so the path looks the given number of seconds old.
    const struct utimbuf times{when, when};
    ::utime(QFile::encodeName(path).constData(), &times);
}

class CompressionEngineTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, which therefore has to be declared before it.
    QString stagingParent = dir.filePath(QStringLiteral("work"));

    // Passing an empty PictureEncoder leaves the choice of the encoder to the engine, which then
    // uses its real pipeline.
    CompressionEngine::Options options(PictureEncoder encoder = fastEncoder())
    {
        QDir().mkpath(stagingParent);
        // Only the owner may enter the parent folder, whatever the umask of the test run is.
        QFile::setPermissions(stagingParent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CompressionEngine::Options o;
        o.encoder = std::move(encoder);
        o.stagingParent = stagingParent;
        return o;
    }

    QStringList files(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // The bytes are no picture, which is enough for fastEncoder(). Each file is one byte
            // longer than the one before.
            f.write(QByteArray(100 + i, 'j'));
            paths.append(path);
        }
        return paths;
    }
};

TEST_F(CompressionEngineTest, RunsABatchAndStreamsEverySnapshotInOrderToEachSubscriber)
{
    CompressionEngine engine(CompressionSettings(), options());
    std::vector<BatchSnapshotPtr> first, second;
    // Both streams are opened before anything is added, so they can be compared from the first
    // snapshot to the last.
    SnapshotStream* a = engine.snapshots();
    SnapshotStream* b = engine.snapshots();
    QObject::connect(a, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { first.push_back(s); });
    QObject::connect(b, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { second.push_back(s); });

    EXPECT_TRUE(engineResultOf(engine.add(files(5))).isEmpty());
    ASSERT_TRUE(waitForFuture(engine.waitUntilIdle()));
    const BatchSnapshot last = engineResultOf(engine.snapshot());
    // Snapshots may still be queued after the answer has come; this delivers them before the lists
    // are compared.
    QCoreApplication::processEvents();

    ASSERT_EQ(last.items.size(), 5);
    for (const BatchItem& item : last.items) {
        EXPECT_EQ(item.status, ItemStatus::ready()) << item.fileName.toStdString();
        EXPECT_TRUE(QFile::exists(*item.stagedURL));
        EXPECT_EQ(QFileInfo(*item.stagedURL).path(), engine.stagingDir());
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.front()->items.isEmpty()) << "a stream starts with the batch as it was";
    EXPECT_EQ(*first.back(), last);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(*first[i], *second[i]) << "the same snapshots, in the same order";
    EXPECT_FALSE(last.isProcessing);
    EXPECT_GE(engineResultOf(engine.peakRunning()), 1);
    // The streams go before the lists their handlers write to, which were declared after the
    // engine and are destroyed before it.
    delete a;
    delete b;
}

TEST_F(CompressionEngineTest, WaitUntilIdleReturnsAtOnceWhenNothingCanStart)
{
    CompressionEngine engine(CompressionSettings(), options());
    EXPECT_TRUE(waitForFuture(engine.waitUntilIdle()));
    // Pictures added from now on wait until queue() is called.
    waitForFuture(engine.setCompressesOnDrop(false));
    engineResultOf(engine.add(files(2)));
    // Idle means that nothing runs or can start, not that nothing is left: the two pictures are
    // still waiting. If this waited for them, it would never return.
    EXPECT_TRUE(waitForFuture(engine.waitUntilIdle()));
    EXPECT_TRUE(engineResultOf(engine.hasQueued()));
    // Releases the waiting pictures and answers how many there were.
    EXPECT_EQ(engineResultOf(engine.queue()), 2);
    EXPECT_TRUE(waitForFuture(engine.waitUntilIdle()));
    EXPECT_FALSE(engineResultOf(engine.hasQueued()));
}

TEST_F(CompressionEngineTest, TheEnginesThreadRunsJustBehindTheCallersThread)
{
    // On Linux a thread has its own nice value, and getpriority() accepts a thread id in place of
    // a process id.
    const auto niceOf = [](const QString& thread) {
        return ::getpriority(PRIO_PROCESS, id_t(thread.toInt()));
    };
    // The id of the calling thread, so the comparison also holds when the tests themselves run
    // with a changed priority.
    const int caller = ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
    CompressionEngine engine(CompressionSettings(), options());
    // An operation answered is one run after the engine's thread set itself up.
    EXPECT_EQ(engineResultOf(engine.queue()), 0);
    std::optional<int> engineNice;
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        // The kernel keeps 15 characters of a thread's name, so this is the start of
        // CompressionEngine cut to that length.
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "CompressionEngi")
            engineNice = niceOf(thread);
    }
    ASSERT_TRUE(engineNice.has_value()) << "the engine's thread carries its name";
    // 19 is the highest nice value Linux has: a caller at 0 gives 2, and one at 18 gives 19
    // instead of 20.
    EXPECT_EQ(*engineNice, std::min(19, caller + 2));
}

TEST_F(CompressionEngineTest, StagingIsPrivateHeldAndGoesWithTheEngine)
{
    QString staging;
    {
        CompressionEngine engine(CompressionSettings(), options());
        staging = engine.stagingDir();
        ASSERT_FALSE(staging.isEmpty());
        EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(CompressionEngine::stagingPrefix));
        EXPECT_EQ(QFileInfo(staging).fileName().size(), CompressionEngine::stagingPrefix.size() + 36);
        // The folder is open to its owner alone.
        EXPECT_EQ(modeOf(staging), 0700);

        // Old as it may look, a running engine's folder is never swept.
        age(staging, 7200);
        // At 7200 seconds the folder is well past the limit of 3600 and carries the prefix, so
        // nothing but the running engine holding it keeps it from being removed.
        EXPECT_EQ(CompressionEngine::clearStaging(stagingParent, 3600), 0);
        EXPECT_TRUE(QFileInfo::exists(staging));
    }
    // The engine was destroyed at the end of the block and took its folder with it.
    EXPECT_FALSE(QFileInfo::exists(staging));
}

TEST_F(CompressionEngineTest, ClearStagingRemovesOnlyOurOwnOldFolders)
{
    QDir parent(dir.path());
    const QString oldOne = dir.filePath(QStringLiteral("brevix-staging-OLD"));
    const QString young = dir.filePath(QStringLiteral("brevix-staging-YOUNG"));
    const QString other = dir.filePath(QStringLiteral("other-folder"));
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    for (const QString& path : {oldOne, young, other, target})
        ASSERT_TRUE(parent.mkpath(path));
    QFile keep(target + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The link carries the prefix of a staging folder but points to a foreign one. A sweep that
    // followed it would delete files that are not the engine's.
    const QString link = dir.filePath(QStringLiteral("brevix-staging-LINK"));
    ASSERT_TRUE(QFile::link(target, link));
    age(oldOne, 7200);
    age(young, 600);
    age(other, 7200);
    // The target is aged as well, so its age cannot be what protects it.
    age(target, 7200);

    // Of the entries only the first has the prefix, is a real folder and is older than 3600
    // seconds. The young one is 600 seconds old, and the other folder lacks the prefix.
    EXPECT_EQ(CompressionEngine::clearStaging(dir.path(), 3600), 1);
    EXPECT_FALSE(QFileInfo::exists(oldOne));
    EXPECT_TRUE(QFileInfo::exists(young));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/keep.txt"))) << "never through a link";
    // A parent folder that does not exist is no error; there is simply nothing to remove.
    EXPECT_EQ(CompressionEngine::clearStaging(dir.filePath(QStringLiteral("missing")), 3600), 0);
}

TEST_F(CompressionEngineTest, RealPipelineCompressesASmallBatch)
{
    const QString jpeg = PictureFixtures::write(dir.filePath(QStringLiteral("photo.jpg")),
                                                PictureFixtures::jpeg(PictureFixtures::quadrants(96, 64), 98));
    const QString png = PictureFixtures::write(dir.filePath(QStringLiteral("drawing.png")),
                                               PictureFixtures::png(PictureFixtures::quadrants(40, 30)));
    CompressionSettings settings;
    settings.format = OutputFormat::webp;
    CompressionEngine::Options o = options(PictureEncoder());
    CompressionEngine engine(settings, o);
    engineResultOf(engine.add({jpeg, png}));
    // Real encoding takes longer than the scripted one, hence the longer limit.
    ASSERT_TRUE(waitForFuture(engine.waitUntilIdle(), 60000));
    const BatchSnapshot last = engineResultOf(engine.snapshot());
    ASSERT_EQ(last.items.size(), 2);
    for (const BatchItem& item : last.items) {
        ASSERT_EQ(item.status, ItemStatus::ready()) << item.status.reason.toStdString();
        ASSERT_EQ(item.outputs.size(), 1);
        EXPECT_EQ(item.outputs.at(0).format, OutputFormat::webp);
        EXPECT_TRUE(QFileInfo(*item.stagedURL).fileName().endsWith(QStringLiteral(".webp")));
        // The size reported for an item has to match the staged file on the disk.
        EXPECT_EQ(QFileInfo(*item.stagedURL).size(), *item.compressedBytes);
        EXPECT_GT(*item.compressedBytes, 0);
    }
}

TEST_F(CompressionEngineTest, APictureDeletedFromTheDiskBeforeItsTurnFailsAloneWithOneSnapshotLikeAFinishedOne)
{
    QStringList pictures;
    for (const char* name : {"first.jpg", "gone.jpg", "last.jpg"})
        pictures.append(PictureFixtures::write(dir.filePath(QString::fromLatin1(name)),
                                               PictureFixtures::jpeg(PictureFixtures::quadrants(96, 64), 98)));
    CompressionEngine engine(CompressionSettings(), options(PictureEncoder()));
    std::vector<BatchSnapshotPtr> seen;
    SnapshotStream* stream = engine.snapshots();
    QObject::connect(stream, &SnapshotStream::received, [&](const BatchSnapshotPtr& s) { seen.push_back(s); });
    // Keeps the pictures waiting, so that one can be deleted after it was added and before its
    // turn.
    waitForFuture(engine.setCompressesOnDrop(false));
    engineResultOf(engine.add(pictures));
    ASSERT_TRUE(QFile::remove(pictures.at(1)));
    // Waiting for this answer also delivers the snapshots caused by adding the pictures. They are
    // cleared next, so that just those of the running batch are counted.
    ASSERT_TRUE(waitForFuture(engine.snapshot()));
    seen.clear();
    EXPECT_EQ(engineResultOf(engine.queue()), 3);
    ASSERT_TRUE(waitForFuture(engine.waitUntilIdle(), 60000));
    QCoreApplication::processEvents();

    const BatchSnapshot last = engineResultOf(engine.snapshot());
    ASSERT_EQ(last.items.size(), 3);
    EXPECT_EQ(last.items.at(0).status, ItemStatus::ready());
    EXPECT_EQ(last.items.at(2).status, ItemStatus::ready());
    const ItemStatus& failed = last.items.at(1).status;
    EXPECT_TRUE(failed.is(ItemStatus::Kind::failed));
    EXPECT_FALSE(failed.reason.isEmpty());
    // A failed picture leaves no staged file behind to be saved.
    EXPECT_FALSE(last.items.at(1).stagedURL);
    // One snapshot as each picture settles, the last of them ending the batch: a picture whose
    // file is gone costs a window no more than one compressed, and the end comes once.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen.back()->isProcessing);
    delete stream;
}

TEST_F(CompressionEngineTest, ChecksHeadroomOffItsThreadThenSavesEveryPicture)
{
    CompressionEngine::Options o = options();
    // Replaces the measurement with a fixed answer that always offers a remedy, so a finished
    // check can be recognised by it.
    o.services.headroom = [](const QString&, const CompressionSettings& settings) -> std::optional<Diagnosis> {
        return Diagnosis{Diagnosis::Verdict::win, QStringLiteral("Looks the same at quality 40"),
                         Remedy::setQuality(settings.quality - 0.2), false};
    };
    CompressionEngine engine(CompressionSettings(), o);
    waitForFuture(engine.setMeasuresHeadroom(true));
    engineResultOf(engine.add(files(3)));
    ASSERT_TRUE(waitForFuture(engine.waitUntilIdle()));

    // The checks answer one after another; wait for the last answer.
    QDeadlineTimer deadline(20000);
    BatchSnapshot snap;
    // An idle engine may still be checking headroom, so waitUntilIdle() is not enough and the
    // snapshot is asked for until each item has its remedy. Waiting for the answers processes
    // events between two rounds.
    do {
        snap = engineResultOf(engine.snapshot());
    } while (!(snap.items.size() == 3 && std::all_of(snap.items.cbegin(), snap.items.cend(), [](const BatchItem& item) {
                   return item.diagnosis && item.diagnosis->remedy;
               })) && !deadline.hasExpired());
    // If the deadline ended the loop, this names the picture whose answer is missing.
    for (const BatchItem& item : snap.items)
        ASSERT_TRUE(item.diagnosis && item.diagnosis->remedy) << item.fileName.toStdString();

    const QString out = dir.filePath(QStringLiteral("out"));
    // Saving follows the checks here, so it also shows that a remedy on offer does not keep a
    // picture from being saved.
    const SaveOutcome outcome = engineResultOf(engine.save(out, false));
    EXPECT_EQ(outcome.written, 3);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
    for (const BatchItem& item : engineResultOf(engine.snapshot()).items)
        EXPECT_EQ(item.status, ItemStatus::saved());
}

TEST(MachineResources, AutomaticPoolAndMemoryLimits)
{
    // One processor is left free where possible: 8 give 7 and 10 give 9. The pool never falls
    // below 2, even with a single processor, and 32 processors give 16 and not 31.
    const std::pair<int, int> pools[] = {{1, 2}, {2, 2}, {3, 2}, {8, 7}, {10, 9}, {32, 16}};
    for (const auto& [processors, pool] : pools)
        EXPECT_EQ(MachineResources::automaticPoolSize(processors), pool) << processors;

    // An empty result means that no limit applies. Zero and unreadable text are treated like that
    // too, since a limit of 0 would leave no budget at all.
    EXPECT_EQ(MachineResources::parseMemoryLimit("max\n"), std::nullopt);
    EXPECT_EQ(MachineResources::parseMemoryLimit("9223372036854771712\n"), std::nullopt); // v1 "unlimited"
    EXPECT_EQ(MachineResources::parseMemoryLimit("0"), std::nullopt);
    EXPECT_EQ(MachineResources::parseMemoryLimit("garbage"), std::nullopt);
    // The line break at the end of the kernel's file does not disturb the number.
    EXPECT_EQ(MachineResources::parseMemoryLimit("536870912\n"), qint64(536870912));

    const qint64 budget = MachineResources::automaticMemoryBudget();
    EXPECT_GT(budget, 0);
    // The budget takes at most half of the physical memory and, where a control group sets a
    // limit, at most half of that limit as well.
    EXPECT_LE(budget, MachineResources::physicalMemory() / 2);
    if (const auto limit = MachineResources::cgroupMemoryLimit()) {
        EXPECT_LE(budget, *limit / 2);
    }
}

} // namespace
