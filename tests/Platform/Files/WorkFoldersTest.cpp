/*
 * Checks private work folders on the real file system: how they are made or narrowed, where the
 * user's temporary folder lands, and what a sweep or a final removal takes. Each test builds its
 * own QTemporaryDir, calls WorkFolders, then reads modes and names back from disk. An ensure call
 * answers with an optional error, so an empty answer is success. A held folder is tied to its
 * owner object: assigning over the owner ends the hold but leaves the folder in place.
 */
#include "Platform/Files/FileErrors.h"
#include "Platform/Files/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat reads the entry itself, so a symlink is not reported with its target's mode. The mask
// drops the file type bits. For a missing path info stays zeroed and the result is 0, which fails
// a comparison with 0700.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

TEST(WorkFolders, PrivateFoldersAreMadeOrNarrowedTo0700)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WorkFolders::ensurePrivateFolder(dir.filePath("a/b/private")));
    EXPECT_EQ(modeOf(dir.filePath("a/b/private")), 0700u);

    // The umask cuts the mode mkdir gives, so chmod sets 0777 outright and the folder surely
    // starts too wide.
    QDir(dir.path()).mkdir("open");
    ::chmod(QFile::encodeName(dir.filePath("open")).constData(), 0777);
    EXPECT_FALSE(WorkFolders::ensurePrivateFolder(dir.filePath("open")));
    EXPECT_EQ(modeOf(dir.filePath("open")), 0700u);
}

TEST(WorkFolders, APlantedNameIsRefused)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("elsewhere");
    ::symlink("elsewhere", QFile::encodeName(dir.filePath("link")).constData());
    QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("theirs");
    // Giving a folder to another user usually needs root, so in an ordinary run this is false and
    // the foreign owner case below is left out.
    const bool canChown = ::chown(QFile::encodeName(dir.filePath("theirs")).constData(), 65534, 65534) == 0;

    // Read before the call, since the mode mkdir gave depends on the umask.
    const unsigned targetMode = modeOf(dir.filePath("elsewhere"));
    const auto link = WorkFolders::ensurePrivateFolder(dir.filePath("link"));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(FileErrors::posixCode(*link), ELOOP);
    EXPECT_EQ(modeOf(dir.filePath("elsewhere")), targetMode) << "the link's target is left alone";
    const auto file = WorkFolders::ensurePrivateFolder(dir.filePath("file"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(FileErrors::posixCode(*file), ENOTDIR);
    if (canChown) {
        const auto theirs = WorkFolders::ensurePrivateFolder(dir.filePath("theirs"));
        ASSERT_TRUE(theirs.has_value());
        EXPECT_EQ(FileErrors::posixCode(*theirs), EPERM);
    }
}

TEST(WorkFolders, TheUsersTemporaryFolderFallsBackWhenItsNameIsTaken)
{
    QTemporaryDir dir;
    // The environment belongs to the whole process, so both values are kept here and put back at
    // the end.
    const QByteArray savedTmp = qgetenv("TMPDIR"), savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
    QDir(dir.path()).mkpath("tmp/decoy");
    const QString expected = dir.filePath("tmp/tessary-") + QString::number(::geteuid());

    auto first = WorkFolders::userTemporaryFolder();
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    // The real folder has to go before a link can take its name. The next call must look at the
    // disk again, as an answer remembered from the first would be the name now taken.
    QDir(expected).removeRecursively();
    ::symlink("decoy", QFile::encodeName(expected).constData());
    auto fallback = WorkFolders::userTemporaryFolder();
    ASSERT_TRUE(fallback.ok());
    EXPECT_EQ(fallback.value(), dir.filePath("cache/tessary/work"));
    EXPECT_EQ(modeOf(fallback.value()), 0700u);

    auto staging = WorkFolders::createUniqueFolder(fallback.value(), "brevix-staging-");
    auto another = WorkFolders::createUniqueFolder(fallback.value(), "brevix-staging-");
    ASSERT_TRUE(staging.ok() && another.ok());
    EXPECT_NE(staging.value(), another.value());
    EXPECT_TRUE(QFileInfo(staging.value()).fileName().startsWith("brevix-staging-"));
    // The prefix has 15 characters and the unique part 36, so the whole name has 51.
    EXPECT_EQ(QFileInfo(staging.value()).fileName().size(), QString("brevix-staging-").size() + 36);
    EXPECT_EQ(modeOf(staging.value()), 0700u);

    qputenv("TMPDIR", savedTmp);
    // Null means the variable was unset. Putting that back with qputenv would leave it set but
    // empty, hence the unset, which for TMPDIR follows below.
    savedCache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", savedCache);
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
}

}

namespace {

// Sets access and modification time back by the given seconds. With AT_SYMLINK_NOFOLLOW a link is
// aged itself, not its target.
void age(const QString& path, qint64 seconds)
{
    const struct timespec times[2] = {{QDateTime::currentSecsSinceEpoch() - seconds, 0}, {QDateTime::currentSecsSinceEpoch() - seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(WorkFolders, ASweepRemovesOnlyOldStagingFoldersNobodyHolds)
{
    QTemporaryDir dir;
    const QString prefix = "brevix-staging-";
    QDir(dir.path()).mkpath("brevix-staging-old/inner");
    QFile(dir.filePath("brevix-staging-old/inner/out.jpg")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("brevix-staging-young");
    QDir(dir.path()).mkdir("other-old");
    QDir(dir.path()).mkpath("target/keep");
    ::symlink("target", QFile::encodeName(dir.filePath("brevix-staging-link")).constData());
    QDir(dir.path()).mkdir(".brevix-staging-hidden");
    QDir(dir.path()).mkdir("brevix-staging-theirs");
    const bool canChown = ::chown(QFile::encodeName(dir.filePath("brevix-staging-theirs")).constData(), 65534, 65534) == 0;
    // Made under the swept prefix, so name and age both match and only the hold keeps it.
    auto held = WorkFolders::createHeldFolder(dir.path(), prefix);
    ASSERT_TRUE(held.ok());

    // Ages are set once the tree is complete, because adding an entry renews a folder's
    // modification time. Against the limit of 3600 seconds, 7200 is stale and 600 is not.
    for (const char* name : {"brevix-staging-old", "other-old", "brevix-staging-link", ".brevix-staging-hidden", "brevix-staging-theirs"})
        age(dir.filePath(name), 7200);
    age(dir.filePath("brevix-staging-young"), 600);
    age(held.value().path(), 7200); // a long-running instance's folder

    EXPECT_EQ(WorkFolders::sweepStaleFolders(dir.path(), prefix, 3600), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("brevix-staging-old")));
    // exists follows links, so the link's name passes only while both the link and its target are
    // there.
    for (const char* name : {"brevix-staging-young", "other-old", "brevix-staging-link", "target/keep", ".brevix-staging-hidden"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(held.value().path())) << "a held folder is in use, however old";
    if (canChown) {
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("brevix-staging-theirs")));
    }

    // Copied first, because the assignment below destroys the holder and its path with it.
    const QString released = held.value().path();
    held = PlatformError{};
    age(released, 7200);
    EXPECT_EQ(WorkFolders::sweepStaleFolders(dir.path(), prefix, 3600), 1);
    EXPECT_FALSE(QFileInfo::exists(released));
}

// An end that cannot wait for the folders' owners still takes every folder held now, whoever
// holds it (moved to another owner too), with what is in it; a folder no longer held is its
// owner's to keep, and the owners go afterwards as usual.
TEST(WorkFolders, RemovingTheHeldFoldersTakesEachFolderStillHeldAndNoOther)
{
    QTemporaryDir dir;
    auto first = WorkFolders::createHeldFolder(dir.path(), "held-");
    auto second = WorkFolders::createHeldFolder(dir.path(), "held-");
    auto released = WorkFolders::createHeldFolder(dir.path(), "held-");
    ASSERT_TRUE(first.ok() && second.ok() && released.ok());
    QDir(first.value().path()).mkpath("inner");
    QFile(first.value().path() + "/inner/out.png").open(QIODevice::WriteOnly);
    // The hold travels with the move, so moved now answers for the folder instead of second.
    WorkFolders::HeldFolder moved = std::move(second.value());
    const QString kept = released.value().path();
    released = PlatformError{};
    QDir(dir.path()).mkdir("other");

    WorkFolders::removeHeldFolders();
    EXPECT_FALSE(QFileInfo::exists(first.value().path()));
    EXPECT_FALSE(QFileInfo::exists(moved.path()));
    EXPECT_TRUE(QFileInfo::exists(kept)) << "a folder no longer held was taken";
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("other")));
    // The owners go after their folders, and the listing shows that this brings nothing back.
    // entryList sorts by name, so the held- folder comes before other.
    first = PlatformError{};
    moved = WorkFolders::HeldFolder();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({QFileInfo(kept).fileName(), "other"}));
}

}
