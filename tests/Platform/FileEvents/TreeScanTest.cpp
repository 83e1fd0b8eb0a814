#include "Platform/FileEvents/EventIdClock.h"
#include "Platform/FileEvents/TreeScan.h"
#include "Platform/Files/NativeNames.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

void write(const QString& path)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture");
}

void age(const QString& path)
{
    const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(NativeNames::encode(path).constData(), old), 0);
}

}

// What the start-up replay reports of changes after a mark: pictures written, moved in or
// renamed, with whole folders moved in; not status changes alone.
TEST(TreeScan, ChangedSinceFindsArrivalsButNoStatusChangeAlone)
{
    QTemporaryDir temp;
    const QString root = temp.path() + "/root";
    for (const char* name : {"quiet/untouched.jpg", "quiet/chmodded.jpg", "busy/renamed-from.jpg",
             "busy/rewritten.jpg", "stays/old/deep.jpg", "outside/album/sub/a.jpg", "outside/old.jpg"})
        write((QString(name).startsWith("outside") ? temp.path() + "/" : root + "/") + name);
    for (const char* name : {"outside/album/sub/a.jpg", "outside/old.jpg"})
        age(temp.path() + "/" + name);

    // File times come from a coarse clock: wait until a fresh file's time has passed the mark by
    // the arrival slack, so that the changes below are not of the same moment as the folders'
    // last entries.
    const quint64 since = EventIdClock::wallMicros() + 1;
    const quint64 later = since + TreeScan::arrivalSlackMicros();
    ASSERT_TRUE(waitFor([&] { write(temp.path() + "/probe"); return TreeScan::changeMicros(temp.path() + "/probe") > later; }));

    ASSERT_EQ(::chmod(NativeNames::encode(root + "/quiet/chmodded.jpg").constData(), 0600), 0);
    ASSERT_TRUE(QFile::rename(root + "/busy/renamed-from.jpg", root + "/busy/renamed-to.jpg"));
    write(root + "/busy/rewritten.jpg");
    ASSERT_TRUE(QFile::rename(temp.path() + "/outside/old.jpg", root + "/stays/moved-in.jpg"));
    ASSERT_TRUE(QDir().rename(temp.path() + "/outside/album", root + "/album"));

    QHash<QString, quint64> found;
    for (const ScannedFile& file : TreeScan::changedSince(root, since))
        found.insert(file.path.mid(root.size() + 1), file.changeMicros);
    QStringList paths = found.keys();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"album/sub/a.jpg", "busy/renamed-to.jpg", "busy/rewritten.jpg", "stays/moved-in.jpg"}));
    // A file that came in with its folder carries the folder's change time, not its own old one.
    EXPECT_GE(found.value("album/sub/a.jpg"), since);
}

// A file moved in carries a status time finer than its folder's, which the kernel takes from its
// coarse clock (behind by up to a tick, more when its ticks come late): a mark between the two
// must not hide the file from the replay.
TEST(TreeScan, ChangedSinceFindsAFileMovedInWhoseFolderTimeLiesJustBelowTheMark)
{
    QTemporaryDir temp;
    const QString root = temp.path() + "/root";
    write(root + "/moved.jpg");
    age(root + "/moved.jpg");
    const quint64 change = TreeScan::changeMicros(root + "/moved.jpg");
    const quint64 tick = TreeScan::coarseTickMicros();
    const auto folderAt = [&](quint64 micros) {
        const struct timeval times[2] = {{time_t(micros / 1000000), suseconds_t(micros % 1000000)},
                                         {time_t(micros / 1000000), suseconds_t(micros % 1000000)}};
        ASSERT_EQ(::utimes(NativeNames::encode(root).constData(), times), 0);
    };
    const quint64 slack = TreeScan::arrivalSlackMicros();
    ASSERT_GE(slack, tick);
    const struct {
        quint64 below; // the folder's time below the file's, the mark in between
        bool found;
    } cases[] = {
        {tick / 2 + 1, true},    // within the tick: the same arrival
        {tick + tick / 2, true}, // a late tick (seen on a loaded virtual machine): still the same
        {slack, false},          // a status change alone, after the folder last changed
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE(folder.below);
        folderAt(change - folder.below);
        EXPECT_EQ(TreeScan::changedSince(root, change).size(), folder.found ? 1 : 0);
    }
}
