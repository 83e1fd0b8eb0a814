/*
 * Makes file changes in a temporary folder under a live event stream and checks what it reports.
 * The fixture's scenarios run twice, with inotify and with polling, chosen by the test's boolean
 * parameter. Reports reach the fixture through a callback that appends batches, while waitFor
 * holds the test until the expected event is there. What a test creates before start is not to be
 * reported, unless start gets an earlier mark to replay from.
 */
#include "Platform/FileEvents/EventIdClock.h"
#include "Platform/FileEvents/FileEventStream.h"
#include "Platform/Files/NativeNames.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/time.h>

#include <memory>

namespace {

class FileEventStreamTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir temp;
    // A subfolder, so that tests can move files in from beside it on the same file system and can
    // delete or rename the root itself.
    QString root;
    QList<FileEventBatch> batches;
    // Declared last and so destroyed first, while the batches its callback appends to and the
    // folder it watches still exist.
    std::unique_ptr<FileEventStream> stream;

    void SetUp() override
    {
        root = temp.path() + "/watched";
        QDir().mkpath(root);
    }

    void start(quint64 since = FileEventStream::sinceNow, int latencyMs = 100)
    {
        FileEventStream::Options options;
        options.roots = {root};
        options.since = since;
        options.latencyMs = latencyMs;
        options.pollIntervalMs = 100;
        options.polling = GetParam();
        stream = std::make_unique<FileEventStream>(options, [this](const FileEventBatch& batch) { batches.append(batch); });
        stream->start();
    }

    static void write(const QString& path, const QByteArray& bytes = "data")
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QList<FileEvent> all() const
    {
        QList<FileEvent> events;
        for (const FileEventBatch& batch : batches)
            events.append(batch);
        return events;
    }

    // flags is a mask: the bits asked for must be set, others may be set as well.
    bool reported(const QString& path, quint32 flags = FileEvent::none) const
    {
        for (const FileEvent& event : all())
            if (event.path == path && (event.flags & flags) == flags)
                return true;
        return false;
    }

    bool reportedFlag(quint32 flag) const
    {
        for (const FileEvent& event : all())
            if (event.flags & flag)
                return true;
        return false;
    }
};

TEST_P(FileEventStreamTest, ReportsFilesAtAnyDepthIncludingFoldersMadeOrMovedInLater)
{
    start();
    write(root + "/a.jpg");
    ASSERT_TRUE(waitFor([&] { return reported(root + "/a.jpg"); }));

    // A folder made and filled at once: its file may land before the folder has a watch.
    QDir().mkpath(root + "/new/deeper");
    write(root + "/new/deeper/b.jpg");
    ASSERT_TRUE(waitFor([&] { return reported(root + "/new/deeper/b.jpg"); }));

    // A filled folder moved in from outside.
    QDir().mkpath(temp.path() + "/outside/sub");
    write(temp.path() + "/outside/sub/c.jpg");
    // The rename is one event on the folder; inotify says nothing of the files inside, so the
    // stream has to look for them.
    ASSERT_TRUE(QDir().rename(temp.path() + "/outside", root + "/moved"));
    ASSERT_TRUE(waitFor([&] { return reported(root + "/moved/sub/c.jpg"); }));
    // Later writes inside the moved-in folder are seen too.
    write(root + "/moved/sub/d.jpg");
    ASSERT_TRUE(waitFor([&] { return reported(root + "/moved/sub/d.jpg"); }));

    quint64 last = 0;
    for (const FileEvent& event : all()) {
        EXPECT_GT(event.id, 0u);
        if (event.path == root + "/moved/sub/d.jpg")
            last = std::max(last, event.id);
    }
    // Ids come from the shared clock, so it can't stand below one already handed out.
    EXPECT_LE(last, EventIdClock::current());
}

// Names are bytes: one that is no UTF-8 arrives so that it encodes back to the very same bytes,
// and every report says when its file changed.
TEST_P(FileEventStreamTest, NamesArriveByteForByteWithTheirChangeTimes)
{
    start();
    // 0xff and 0xfe never occur in UTF-8. The plain open call is used so that these bytes reach
    // the file system as they are.
    const QByteArray name = NativeNames::encode(root) + "/snap\xff\xfe.jpg";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "data", 4), 4);
    ::close(fd);
    ASSERT_TRUE(waitFor([&] {
        for (const FileEvent& event : all())
            if (NativeNames::encode(event.path) == name)
                return true;
        return false;
    }));
    for (const FileEvent& event : all()) {
        // Events with a flag are left out, as they need not concern a changed file.
        if (!event.path.isEmpty() && event.flags == FileEvent::none) {
            EXPECT_GT(event.changed, 0u) << event.path.toStdString();
        }
    }
}

TEST_P(FileEventStreamTest, AttributeChangesAreNotReported)
{
    write(root + "/old.jpg");
    start();
    // Three changes that leave the contents alone: a mode change, a close after opening for
    // writing, and a new modification time.
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/old.jpg").constData(), 0600), 0);
    // Opening for writing and closing without writing, as touch does.
    {
        QFile file(root + "/old.jpg");
        ASSERT_TRUE(file.open(QIODevice::Append));
    }
    ASSERT_EQ(::utimes(QFile::encodeName(root + "/old.jpg").constData(), nullptr), 0);
    // Absence can't be waited for; once this later change has been reported, one for old.jpg
    // should have come too.
    write(root + "/sentinel.jpg");
    ASSERT_TRUE(waitFor([&] { return reported(root + "/sentinel.jpg"); }));
    EXPECT_FALSE(reported(root + "/old.jpg"));
}

TEST_P(FileEventStreamTest, FirstChangeComesAtOnceAndABurstComesTogether)
{
    // A latency long enough for the five writes to fall into one waiting period after the first
    // report.
    start(FileEventStream::sinceNow, 1500);
    write(root + "/first.jpg");
    ASSERT_TRUE(waitFor([&] { return !batches.isEmpty(); }));
    ASSERT_TRUE(reported(root + "/first.jpg"));
    const qsizetype before = batches.size();
    for (int i = 0; i < 5; ++i)
        write(root + QString("/burst%1.jpg").arg(i), QByteArray(1000 * (i + 1), 'x'));
    ASSERT_TRUE(waitFor([&] { return reported(root + "/burst4.jpg"); }));
    if (GetParam())
        return; // polling reports whatever one pass found
    // Every burst file in one batch, each path once.
    const FileEventBatch& burst = batches.last();
    EXPECT_EQ(batches.size(), before + 1);
    QStringList paths;
    for (const FileEvent& event : burst)
        paths.append(event.path);
    // A single write can raise several inotify events for a file; they have to be merged into one
    // per path.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paths.count(root + QString("/burst%1.jpg").arg(i)), 1);
}

TEST_P(FileEventStreamTest, ReplayReportsChangesSinceTheMarkThenHistoryDone)
{
    write(root + "/before.jpg");
    // Moved in later with an old modification time: only its change time tells.
    write(temp.path() + "/aged.jpg");
    const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(temp.path() + "/aged.jpg").constData(), old), 0);
    QThread::msleep(20); // file times are coarser than the clock; let them pass the mark
    // The mark has 20 ms on either side, so the earlier file's time lies below it and those of the
    // later changes above.
    const quint64 mark = EventIdClock::now();
    QThread::msleep(20);
    write(root + "/after.jpg");
    ASSERT_TRUE(QFile::rename(temp.path() + "/aged.jpg", root + "/aged.jpg"));

    start(mark);
    ASSERT_TRUE(waitFor([&] { return reportedFlag(FileEvent::historyDone); }));
    EXPECT_TRUE(reported(root + "/after.jpg"));
    EXPECT_TRUE(reported(root + "/aged.jpg"));
    EXPECT_FALSE(reported(root + "/before.jpg"));
    for (const FileEvent& event : all())
        EXPECT_GT(event.id, mark);
    EXPECT_TRUE(all().last().flags & FileEvent::historyDone);
}

TEST_P(FileEventStreamTest, DeletedOrMovedRootIsReportedOnce)
{
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "moved");
        batches.clear();
        QDir().mkpath(root);
        write(root + "/a.jpg");
        start();
        if (deleted)
            ASSERT_TRUE(QDir(root).removeRecursively());
        else
            ASSERT_TRUE(QDir().rename(root, temp.path() + "/elsewhere"));
        ASSERT_TRUE(waitFor([&] { return reported(root, FileEvent::rootChanged); }));
        write(temp.path() + "/sentinel"); // more time for a second report to show
        QDir().mkpath(root);
        write(root + "/again.jpg");
        // The result is ignored: whether the new root is watched is left open, and the wait just
        // gives a second report half a second to appear.
        waitFor([&] { return reported(root + "/again.jpg"); }, 500);
        int reports = 0;
        for (const FileEvent& event : all())
            reports += (event.flags & FileEvent::rootChanged) ? 1 : 0;
        EXPECT_EQ(reports, 1);
        // The stream goes before the clean-up, so the deletions aren't reported to it and the next
        // round starts afresh.
        stream.reset();
        QDir(root).removeRecursively();
        QDir(temp.path() + "/elsewhere").removeRecursively();
    }
}

TEST_P(FileEventStreamTest, NothingIsDeliveredAfterStop)
{
    start();
    stream->stop();
    write(root + "/late.jpg");
    // No events run between stop and this count; a batch still queued would be delivered by
    // processEvents below and raise it.
    const qsizetype before = batches.size();
    stream.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(batches.size(), before);
}

TEST(FileEventStreamPlainTest, MissingRootIsReportedAtStart)
{
    QTemporaryDir temp;
    const QString root = temp.path() + "/missing";
    QList<FileEvent> events;
    // The inner braces fill just the roots; the other options keep their defaults.
    FileEventStream stream({{root}}, [&](const FileEventBatch& batch) { events.append(batch); });
    stream.start();
    ASSERT_TRUE(waitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.first().path, root);
    // Exact equality: no other flag may come along.
    EXPECT_EQ(events.first().flags, quint32(FileEvent::rootChanged));
}

INSTANTIATE_TEST_SUITE_P(InotifyAndPolling, FileEventStreamTest, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "Polling" : "Inotify"; });

}
