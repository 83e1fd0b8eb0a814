/*
 * Runs the file operations on real files in a temporary folder of each test's own. Tests set up
 * files, run an operation, then check contents with read() and the whole listing with entries(),
 * where a leftover hidden file would show. Operations with nothing to return give an optional
 * error, so a value means failure; those that settle on a name return either the final path or an
 * error. Several tests run once with unnamed files allowed and once without, since both ways of
 * writing must end alike, and they switch the setting back afterwards.
 */
#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/NoReplaceRename.h"
#include "Platform/Files/SafeFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <latch>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

class SafeFileOpsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // NewOnly makes the open fail on an existing name, so a test cannot overwrite its own earlier
    // file unnoticed. A failed assertion here returns from this helper only, not from the test
    // that called it.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << name.toStdString();
        file.write(bytes);
    }

    // The marker keeps a file that cannot be opened apart from one that is empty, which reads as
    // no bytes.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden and System bring in dot files and pipes, so nothing left behind escapes the listing.
    // Sorting by name fixes the order tests compare with: "photo (2).jpg" comes before "photo.jpg"
    // because a space sorts before a dot.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(SafeFileOpsTest, MoveAndCopyNeverReplaceATakenName)
{
    write("new.jpg", "new");
    write("old.jpg", "old");

    // A value here is the error. Its code must be EEXIST, which tells a taken name from any other
    // failure.
    const auto moved = SafeFileOps::move(path("new.jpg"), path("old.jpg"));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(FileErrors::posixCode(*moved), EEXIST);
    const auto copied = SafeFileOps::copy(path("new.jpg"), path("old.jpg"));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(FileErrors::posixCode(*copied), EEXIST);

    EXPECT_EQ(read("old.jpg"), "old");
    EXPECT_EQ(read("new.jpg"), "new");
    EXPECT_EQ(entries(), QStringList({"new.jpg", "old.jpg"})) << "no temporary file is left behind";
}

TEST_F(SafeFileOpsTest, AFailureNamesTheFileAsTheRestOfTheProgramShowsNames)
{
    // Bytes that are not UTF-8 and a control character: quoted the way a shell reads them back,
    // never replaced by U+FFFD or sent raw to a terminal.
    const QString odd = dir.path() + QLatin1Char('/') + NativeNames::decode("snap\xff\x1b.jpg");
    // The file is created through the raw bytes with open(), because Qt's own name conversion
    // would not give back the 0xFF byte.
    const QByteArray native = NativeNames::encode(odd);
    ASSERT_EQ(::close(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644)), 0);
    write("taken.jpg", "taken");
    // Moving onto a taken name is simply a sure way to fail; what matters is how the message shows
    // the source.
    const auto moved = SafeFileOps::move(odd, path("taken.jpg"));
    ::unlink(native.constData()); // a name Qt could not remove with the folder
    ASSERT_TRUE(moved.has_value());
    // The bytes 0xFF and 0x1B become \xff and \x1b, and the whole name is wrapped in $'...'. The
    // readable parts stay as they are.
    EXPECT_EQ(moved->text, QString::fromUtf8("Couldn\u2019t move \u201C$'snap\\xff\\x1b.jpg'\u201D. File exists."));
    // Only the last component is shown, and a name with nothing to escape gets no quotes.
    EXPECT_EQ(FileErrors::shownName(path("plain.jpg")), "plain.jpg");
}

TEST_F(SafeFileOpsTest, MoveAndCopyToAFreeName)
{
    write("a.jpg", "a");
    // False means no error was returned, so the move succeeded.
    ASSERT_FALSE(SafeFileOps::move(path("a.jpg"), path("b.jpg")));
    EXPECT_EQ(read("b.jpg"), "a");
    EXPECT_FALSE(QFile::exists(path("a.jpg")));

    ASSERT_FALSE(SafeFileOps::copy(path("b.jpg"), path("c.jpg")));
    EXPECT_EQ(read("c.jpg"), "a");
    EXPECT_EQ(read("b.jpg"), "a");
    EXPECT_EQ(entries(), QStringList({"b.jpg", "c.jpg"}));
}

TEST_F(SafeFileOpsTest, FreeNamesCountFromTwoAndFillGaps)
{
    write("photo.jpg", "1");
    write("photo (3).jpg", "3");
    write("source", "s");

    // The plain name is taken and 2 is free, so the copy gets 2. The move then finds 2 and 3 taken
    // and gets 4, and the write gets 5. The copy has to come before the move, which takes the
    // source away.
    auto first = SafeFileOps::copyToFreeName(path("source"), path("photo.jpg"));
    ASSERT_TRUE(first.ok()) << first.error().text.toStdString();
    EXPECT_EQ(first.value(), path("photo (2).jpg"));
    auto second = SafeFileOps::moveToFreeName(path("source"), path("photo.jpg"));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value(), path("photo (4).jpg"));
    auto third = SafeFileOps::writeToFreeName("w", path("photo.jpg"));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.value(), path("photo (5).jpg"));
    EXPECT_EQ(read("photo.jpg"), "1");
    EXPECT_EQ(read("photo (3).jpg"), "3");
    EXPECT_EQ(read("photo (5).jpg"), "w");
}

TEST_F(SafeFileOpsTest, AnUnnamedWriteAppearsOnlyWhenClaimedAndTakesTheFirstFreeName)
{
    write("photo.jpg", "1");
    // Both files are complete at this point but have no name yet. The listing below holds only
    // where the file system allows unnamed files; elsewhere a hidden temporary would show.
    auto first = SafeFileOps::writeUnnamed("first", dir.path());
    auto second = SafeFileOps::writeUnnamed("second", dir.path());
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(entries(), QStringList{"photo.jpg"}) << "nothing shows before it is claimed, not even hidden";

    // Named in the order claimed, not written: the second write claims first.
    const auto two = SafeFileOps::claimFreeName(std::move(second.value()), path("photo.jpg"));
    // Claiming takes the file over by move, so each one can be claimed once. The name photo
    // (2).jpg went to the other write just before, which leaves 3 for this one.
    const auto three = SafeFileOps::claimFreeName(std::move(first.value()), path("photo.jpg"));
    ASSERT_TRUE(two.ok() && three.ok());
    EXPECT_EQ(two.value(), path("photo (2).jpg"));
    EXPECT_EQ(three.value(), path("photo (3).jpg"));
    EXPECT_EQ(read("photo.jpg"), "1");
    EXPECT_EQ(read("photo (2).jpg"), "second");
    EXPECT_EQ(read("photo (3).jpg"), "first");

    // A file that cannot be named, or is dropped unnamed, leaves nothing behind.
    auto third = SafeFileOps::writeUnnamed("third", dir.path());
    ASSERT_TRUE(third.ok());
    // The folder of the wanted name does not exist, so no number could help. The claim has to fail
    // and let go of the file it was given.
    EXPECT_FALSE(SafeFileOps::claimFreeName(std::move(third.value()), path("missing/photo.jpg")).ok());
    { const auto dropped = SafeFileOps::writeUnnamed("fourth", dir.path()); }
    // A default-made Unnamed holds no file, and claiming it must give an error instead of a name.
    EXPECT_FALSE(SafeFileOps::claimFreeName(SafeFileOps::Unnamed(), path("other.jpg")).ok());
    EXPECT_EQ(entries(), (QStringList{"photo (2).jpg", "photo (3).jpg", "photo.jpg"}));
    // A missing folder is already reported by the write, before there is anything to claim.
    EXPECT_FALSE(SafeFileOps::writeUnnamed("x", path("missing")).ok());
}

TEST_F(SafeFileOpsTest, RacingWritersForOneNameBothSucceedWithDifferentFiles)
{
    // Eight movers and eight copiers make 16 threads, all after the same name in "out". Each
    // source holds different bytes, so a lost file can be noticed at the end.
    constexpr int writers = 8;
    for (int i = 0; i < writers; ++i) {
        write(QStringLiteral("move%1").arg(i), QByteArray("move ") + QByteArray::number(i));
        write(QStringLiteral("copy%1").arg(i), QByteArray("copy ") + QByteArray::number(i));
    }
    QDir(dir.path()).mkdir("out");

    // Sized before the threads start and never resized, so each thread can write its own slot
    // without a lock: movers use 0 to 7, copiers 8 to 15.
    std::vector<QString> claimed(2 * writers);
    // Holds every thread until the sixteenth arrives, so that their attempts overlap instead of
    // running one after another.
    std::latch start(2 * writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            auto result = SafeFileOps::moveToFreeName(path(QStringLiteral("move%1").arg(i)), path("out/photo.jpg"));
            claimed[i] = result ? result.value() : QString();
        });
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            auto result = SafeFileOps::copyToFreeName(path(QStringLiteral("copy%1").arg(i)), path("out/photo.jpg"));
            claimed[writers + i] = result ? result.value() : QString();
        });
    }
    for (auto& thread : threads)
        thread.join();

    // A set drops duplicates, so 16 entries mean no two writers were told the same name. A single
    // failure would still count as one distinct entry, the empty string, which is why that is
    // checked separately.
    std::set<QString> names(claimed.begin(), claimed.end());
    EXPECT_EQ(names.size(), size_t(2 * writers));
    EXPECT_FALSE(names.count(QString())) << "every writer got a name";
    const QStringList files = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 2 * writers) << "no temporary file is left behind";
    // Distinct names alone would not show an overwrite. Sixteen different contents prove that each
    // writer's bytes are still there.
    std::set<QByteArray> contents;
    for (const QString& name : files)
        contents.insert(read("out/" + name));
    EXPECT_EQ(contents.size(), size_t(2 * writers)) << "no file was lost or overwritten";
}

// Written unnamed until complete where the file system allows, and under a hidden name elsewhere:
// the same copy either way.
TEST_F(SafeFileOpsTest, MovingByCopyingKeepsContentModeAndTimeAndRemovesTheSource)
{
    // The 17 extra bytes make the size odd, so a copy in blocks of any even size has to handle a
    // short last block.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // Neighbouring bytes differ by 7 and go through all 256 values before repeating, so a shift of
    // fewer than 256 bytes would change the content.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    for (const bool unnamed : {true, false}) {
        SafeFileOps::setUnnamedFilesAllowed(unnamed);
        // The guard runs even when a failed assertion leaves the test early, so later tests do not
        // inherit the setting.
        const auto restore = qScopeGuard([] { SafeFileOps::setUnnamedFilesAllowed(true); });
        // Written anew in each pass, as the move before it removed the source.
        write("original.tif", big);
        ASSERT_EQ(::chmod(QFile::encodeName(path("original.tif")).constData(), 0640), 0);
        // The first entry is the access time and the second the modification time; only the second
        // is checked after the move.
        const struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path("original.tif")).constData(), times, 0), 0);

        // True asks for a numbered name when the wanted one is taken. The first pass gets
        // moved.tif and the second "moved (2).tif", so the checks below use the returned path.
        auto moved = SafeFileOps::moveByCopying(path("original.tif"), path("moved.tif"), true);
        ASSERT_TRUE(moved.ok()) << moved.error().text.toStdString();
        EXPECT_EQ(read(FilePaths::lastComponent(moved.value())), big);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(moved.value()).constData(), &info), 0);
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        EXPECT_EQ(info.st_mtim.tv_sec, 1200000000);
    }
    EXPECT_EQ(entries(), QStringList({"moved (2).tif", "moved.tif"}));
}

TEST_F(SafeFileOpsTest, MovingByCopyingOntoATakenNameLeavesBothUntouched)
{
    write("a.jpg", "a");
    write("b.jpg", "b");
    // False means the exact name or nothing: a taken name is reported as EEXIST, and the source
    // must survive the refusal.
    auto refused = SafeFileOps::moveByCopying(path("a.jpg"), path("b.jpg"), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(FileErrors::posixCode(refused.error()), EEXIST);
    EXPECT_EQ(read("a.jpg"), "a");
    EXPECT_EQ(read("b.jpg"), "b");
    EXPECT_EQ(entries(), QStringList({"a.jpg", "b.jpg"}));

    // The same move with numbering allowed succeeds under "b (2).jpg", and only then is a.jpg
    // gone.
    auto numbered = SafeFileOps::moveByCopying(path("a.jpg"), path("b.jpg"), true);
    ASSERT_TRUE(numbered.ok());
    EXPECT_EQ(numbered.value(), path("b (2).jpg"));
    EXPECT_EQ(entries(), QStringList({"b (2).jpg", "b.jpg"}));
}

TEST_F(SafeFileOpsTest, AMoveAcrossFileSystemsCopiesThenRemoves)
{
    // /dev/shm is usually held in memory and so a file system apart from the one with the test
    // folder. Where it is not, there is nothing to test and the test is skipped.
    QTemporaryDir other(QStringLiteral("/dev/shm/tessary-test-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system to move from";
    struct stat here {}, there {};
    ::stat(QFile::encodeName(dir.path()).constData(), &here);
    ::stat(QFile::encodeName(other.path()).constData(), &there);
    // Equal device numbers mean a plain rename would work, and the copying path would never be
    // reached.
    if (here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";

    QFile source(other.filePath("far.png"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("far away");
    source.close();
    // The name is taken on purpose, so copying across and numbering are tested together.
    write("far.png", "already here");

    // The kernel refuses to rename between file systems with EXDEV, so success here means the
    // bytes were copied and the source removed.
    auto moved = SafeFileOps::moveToFreeName(other.filePath("far.png"), path("far.png"));
    ASSERT_TRUE(moved.ok()) << moved.error().text.toStdString();
    EXPECT_EQ(moved.value(), path("far (2).png"));
    EXPECT_EQ(read("far (2).png"), "far away");
    EXPECT_EQ(read("far.png"), "already here");
    EXPECT_FALSE(QFile::exists(other.filePath("far.png")));
}

TEST_F(SafeFileOpsTest, ACopyThatFailsHalfwayLeavesNothingUnderAnyName)
{
    write("big.raw", QByteArray(1024 * 1024, 'x'));
    for (const bool unnamed : {true, false}) {
        SafeFileOps::setUnnamedFilesAllowed(unnamed);
        const auto restore = qScopeGuard([] { SafeFileOps::setUnnamedFilesAllowed(true); });
        // A file-size limit makes the write fail part way through, as a full disk would.
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Going over the limit sends SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns EFBIG instead.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user can
        // raise the soft one again afterwards.
        struct rlimit small = saved;
        // 64 KiB against a source of 1 MiB, so the write stops after at most a sixteenth of the
        // file.
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

        auto copied = SafeFileOps::copyToFreeName(path("big.raw"), path("copy.raw"));
        auto moved = SafeFileOps::moveByCopying(path("big.raw"), path("moved.raw"), true);

        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        // Results are checked only after the limit and the signal handler are restored, because a
        // failed assertion returns at once and would leave both changed for the tests that follow.
        ASSERT_FALSE(copied.ok());
        EXPECT_EQ(FileErrors::posixCode(copied.error()), EFBIG);
        ASSERT_FALSE(moved.ok());
        EXPECT_EQ(entries(), QStringList({"big.raw"})) << (unnamed ? "unnamed" : "named");
        // The source of a move may go only once its copy is complete, so after this failure it
        // must still have its full size.
        EXPECT_EQ(read("big.raw").size(), 1024 * 1024);
    }
}

TEST_F(SafeFileOpsTest, OnlyRegularFilesAreCopied)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder");
    // Each source fails for its own reason. A pipe without a writer could block a reader,
    // /dev/null would read as an empty file and give an empty copy, a folder has no bytes to copy,
    // and the last does not exist.
    for (const QString& source : {path("pipe"), QStringLiteral("/dev/null"), path("folder"), path("missing")}) {
        auto copied = SafeFileOps::copyToFreeName(source, path("copy"));
        EXPECT_FALSE(copied.ok()) << source.toStdString();
        auto opened = FilePaths::openRegularFile(source);
        EXPECT_FALSE(opened.ok()) << source.toStdString();
    }
    // No "copy" in the listing: the refusal came without creating the destination.
    EXPECT_EQ(entries(), QStringList({"folder", "pipe"}));
}

TEST_F(SafeFileOpsTest, CreatesFoldersWithTheirParentsAndRefusesAFileInTheWay)
{
    EXPECT_FALSE(SafeFileOps::createFolder(path("a/b/c")));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_FALSE(SafeFileOps::createFolder(path("a/b/c"))) << "an existing folder counts as created";

    write("Done", "a file");
    // The name exists but is a file, so it does not count as created. The next line meets the same
    // file as a parent, and in both cases it must keep its content.
    EXPECT_TRUE(SafeFileOps::createFolder(path("Done")).has_value());
    EXPECT_TRUE(SafeFileOps::createFolder(path("Done/inner")).has_value());
    EXPECT_EQ(read("Done"), "a file");
}

TEST_F(SafeFileOpsTest, ReplacingOurOwnFileIsAtomicAndPrivate)
{
    write("preferences.json", "old");
    ASSERT_FALSE(SafeFileOps::replaceFileAtomically(path("preferences.json"), "new"));
    EXPECT_EQ(read("preferences.json"), "new");
    struct stat info {};
    ::stat(QFile::encodeName(path("preferences.json")).constData(), &info);
    // Only the owner may read or write the result.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entries(), QStringList({"preferences.json"}));
}

}

namespace {

// File systems without RENAME_NOREPLACE (or without hard links) take the fallbacks; every one of
// them must refuse a taken name just as the kernel's flag does.
TEST_F(SafeFileOpsTest, EveryWayOfRenamingRefusesATakenName)
{
    using Step = int (*)(const QByteArray&, const QByteArray&);
    // The steps share one signature and return 0 or an errno value, so one set of checks covers
    // all of them.
    const std::pair<const char*, Step> steps[] = {
        {"renameat2", &NoReplaceRename::rename},
        {"link", &NoReplaceRename::byLink},
        {"placeholder", &NoReplaceRename::byPlaceholder},
    };
    for (const auto& [label, step] : steps) {
        QTemporaryDir fresh;
        // The steps take native bytes, not QString, so each path is encoded first.
        const auto at = [&](const char* name) { return QFile::encodeName(fresh.filePath(name)); };
        QFile a(fresh.filePath("a")), b(fresh.filePath("b"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        a.write("a");
        b.write("b");
        a.close();
        b.close();

        // The refused rename runs first and must leave "a" in place, because the next line moves
        // that same file to "c".
        EXPECT_EQ(step(at("a"), at("b")), EEXIST) << label;
        EXPECT_EQ(step(at("a"), at("c")), 0) << label;
        // With no source, "d" must not appear either. The listing below would show an empty file
        // left at a name that was only reserved.
        EXPECT_EQ(step(at("missing"), at("d")), ENOENT) << label;
        EXPECT_EQ(QDir(fresh.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"b", "c"})) << label;
        QFile c(fresh.filePath("c")), kept(fresh.filePath("b"));
        ASSERT_TRUE(c.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.readAll(), "a") << label;
        EXPECT_EQ(kept.readAll(), "b") << label;
    }
}

// Where the file system allows, a new file has no name at all until it is complete; elsewhere it
// is one hidden temporary file. Either way each name tried is told before the try, with the
// identity the name has once the try succeeds.
TEST_F(SafeFileOpsTest, EachNameTriedIsToldWithTheCompleteFileBeforeItIsNamed)
{
    write("photo.jpg", "taken");
    for (const bool unnamed : {true, false}) {
        SafeFileOps::setUnnamedFilesAllowed(unnamed);
        const auto restore = qScopeGuard([] { SafeFileOps::setUnnamedFilesAllowed(true); });
        // Taken in each pass, since the second one starts with the photo (2).jpg of the first.
        const QStringList before = entries();
        QStringList told;
        std::optional<FileIdentity> identity;
        // The callback runs before each try, so it also sees the names that turn out to be taken.
        auto written = SafeFileOps::writeToFreeName("new", path("photo.jpg"), [&](const SafeFileOps::Claim& claim) {
            const QStringList now = entries();
            if (unnamed) {
                EXPECT_TRUE(claim.temporary.isEmpty());
                EXPECT_EQ(now, before) << "an unnamed file shows nowhere, not even hidden";
            } else {
                // The temporary file is complete and is the only hidden one; the name is not yet this copy.
                EXPECT_TRUE(SafeFileOps::isTemporaryName(claim.temporary)) << claim.temporary.toStdString();
                // Exactly one more entry than before: the temporary file itself, with no second
                // file under the wanted name.
                EXPECT_EQ(now.size(), before.size() + 1);
                QFile file(claim.temporary);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), "new");
                // Renaming does not change a file's identity, so the one told here is the one the
                // final name will have.
                EXPECT_EQ(FilePaths::identity(claim.temporary), claim.identity);
            }
            // At this moment the name holds another file or none at all; in neither case can it
            // match the claim.
            EXPECT_NE(FilePaths::identity(claim.name), claim.identity);
            // Overwritten at each try, so what remains is the claim of the try that succeeded.
            identity = claim.identity;
            told << QFileInfo(claim.name).fileName();
        });
        ASSERT_TRUE(written.ok());
        // The first pass finds only photo.jpg taken, so it tells two names and ends at 2. The
        // second also finds 2 taken, tells three and ends at 3.
        const QString second = unnamed ? QStringLiteral("photo (2).jpg") : QStringLiteral("photo (3).jpg");
        EXPECT_EQ(told, (QStringList{"photo.jpg", "photo (2).jpg", "photo (3).jpg"}.mid(0, unnamed ? 2 : 3)));
        EXPECT_EQ(FilePaths::identity(written.value()), identity) << "the name holds the file the claim told of";
        EXPECT_EQ(read(second), "new");
    }
    EXPECT_EQ(entries(), (QStringList{"photo (2).jpg", "photo (3).jpg", "photo.jpg"})); // no temporary file left

    // The form is ".tessary-", then 1 to 16 hexadecimal digits, then ".part" at the very end. No
    // digits, 17 digits, a "G", a missing leading dot or a further extension all make it an
    // ordinary name.
    const struct {
        const char* name;
        bool temporary;
    } names[] = {{".tessary-1f3a.part", true},      {".tessary-0123456789abcdef.part", true},
                 {".tessary-.part", false},         {".tessary-0123456789abcdef0.part", false},
                 {".tessary-12G4.part", false},     {"tessary-1f3a.part", false},
                 {".tessary-1f3a.part.jpg", false}, {"photo.jpg", false}};
    // Full paths are passed, so the check has to look at the last component alone.
    for (const auto& entry : names)
        EXPECT_EQ(SafeFileOps::isTemporaryName(path(entry.name)), entry.temporary) << entry.name;
}

}
