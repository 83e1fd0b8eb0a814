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

    // File times come from a coarse clock: wait until a fresh file's time has passed the mark.
    const quint64 since = EventIdClock::wallMicros() + 1;
    ASSERT_TRUE(waitFor([&] { write(temp.path() + "/probe"); return TreeScan::changeMicros(temp.path() + "/probe") > since; }));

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
