// The record of the hidden temporary files a process writes, and the clean-up at a start. Every
// write here goes under a hidden name first, as on a file system without unnamed files.
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Process/FaultPoints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

QStringList hiddenTemporariesIn(const QString& folder)
{
    QStringList found;
    for (const QString& name : FilePaths::entryNames(folder).value_or(QStringList()))
        if (SafeFileOps::isTemporaryName(name))
            found << FilePaths::joined(folder, name);
    return found;
}

QStringList recordFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files | QDir::Hidden);
}

// The paths the records of `folder` list now, read as a later start reads them.
QStringList listedIn(const QString& folder)
{
    QStringList listed;
    for (const QString& name : recordFilesIn(folder)) {
        QFile file(FilePaths::joined(folder, name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QString path = NativeNames::decode(QByteArray::fromPercentEncoding(line.mid(1)));
            listed.removeAll(path);
            if (line.front() == '+')
                listed << path;
        }
    }
    return listed;
}

// What the fault point at each temporary file's creation saw: a plain function can set it.
struct AtCreation {
    QString destination;
    QString records;
    std::function<void()> also;
    QStringList created;     // the hidden files there at their creation
    QStringList unlisted;    // of those, the ones not on the record yet
    QStringList notEmpty;    // of those, the ones already holding bytes
    QStringList sweptAway;   // of those, the ones a sweep at that moment removed
};
AtCreation* atCreation = nullptr;

void seeCreation(const char* site)
{
    if (!atCreation || std::strcmp(site, "files.temporaryCreated") != 0)
        return;
    AtCreation& seen = *atCreation;
    const QStringList listed = listedIn(seen.records);
    TemporaryRecord::sweep(seen.records);
    for (const QString& temporary : hiddenTemporariesIn(seen.destination)) {
        seen.created << temporary;
        if (!listed.contains(temporary))
            seen.unlisted << temporary;
        if (QFileInfo(temporary).size() != 0)
            seen.notEmpty << temporary;
    }
    for (const QString& temporary : seen.created)
        if (!QFile::exists(temporary))
            seen.sweptAway << temporary;
    if (seen.also)
        seen.also();
}

class TemporaryRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SafeFileOps::setUnnamedFilesAllowed(false);
        ASSERT_TRUE(QDir().mkpath(destination()));
        seen.destination = destination();
        seen.records = records();
        atCreation = &seen;
        FaultPoints::setHandler(&seeCreation);
    }

    void TearDown() override
    {
        FaultPoints::setHandler(nullptr);
        atCreation = nullptr;
        TemporaryRecord::end();
        SafeFileOps::setUnnamedFilesAllowed(true);
    }

    QString records() const { return dir.filePath(QStringLiteral("state/Temporary files")); }
    QString destination() const { return dir.filePath(QStringLiteral("out")); }
    QString out(const QString& name) const { return FilePaths::joined(destination(), name); }

    // Byte-exact names welcome.
    QString write(const QString& path, const QByteArray& bytes = "x") const
    {
        const int fd = ::open(NativeNames::encode(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path.toStdString();
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        return path;
    }

    // A record left by a process that is gone, with these lines.
    QString deadRecord(const QString& name, const QByteArray& lines) const
    {
        QDir().mkpath(records());
        return write(FilePaths::joined(records(), name + QStringLiteral(".record")), lines);
    }

    static QByteArray added(const QString& path) { return '+' + NativeNames::encode(path).toPercentEncoding("/") + '\n'; }
    static QByteArray removed(const QString& path) { return '-' + NativeNames::encode(path).toPercentEncoding("/") + '\n'; }

    QTemporaryDir dir;
    AtCreation seen;
};

TEST_F(TemporaryRecordTest, EveryHiddenTemporaryIsOnTheRecordBeforeItsFirstByteUntilItHasItsName)
{
    ASSERT_TRUE(TemporaryRecord::begin(records()));
    const QString source = write(dir.filePath(QStringLiteral("source.jpg")), "picture");
    const struct {
        const char* what;
        std::function<bool()> run;
    } writers[] = {
        {"bytes written to a free name", [&] { return SafeFileOps::writeToFreeName("new", out("photo.jpg")).ok(); }},
        {"a copy", [&] { return SafeFileOps::copyToFreeName(source, out("copy.jpg")).ok(); }},
        {"a move across file systems", [&] {
             return SafeFileOps::moveByCopying(write(dir.filePath(QStringLiteral("moved.jpg"))), out("moved.jpg"), true).ok();
         }},
        {"bytes staged, then named", [&] {
             auto staged = SafeFileOps::writeUnnamed("staged", destination());
             return staged.ok() && SafeFileOps::claimFreeName(std::move(staged.value()), out("staged.jpg")).ok();
         }},
        {"bytes staged, then dropped", [&] { return SafeFileOps::writeUnnamed("dropped", destination()).ok(); }},
        {"a file of our own replaced", [&] { return !SafeFileOps::replaceFileAtomically(out("preferences.json"), "{}"); }},
        {"a name that cannot be had", [&] {
             return !SafeFileOps::writeToFreeName("x", out(QString(300, QLatin1Char('n')) + QStringLiteral(".jpg"))).ok();
         }},
    };
    for (const auto& writer : writers) {
        seen.created.clear();
        EXPECT_TRUE(writer.run()) << writer.what;
        EXPECT_EQ(seen.created.size(), 1) << writer.what;
        EXPECT_TRUE(seen.unlisted.isEmpty()) << writer.what << ": not on the record at its creation";
        EXPECT_TRUE(seen.notEmpty.isEmpty()) << writer.what << ": the record came after the first byte";
        EXPECT_TRUE(seen.sweptAway.isEmpty()) << writer.what << ": a sweep took the file of a running process";
        EXPECT_TRUE(hiddenTemporariesIn(destination()).isEmpty()) << writer.what;
        EXPECT_TRUE(listedIn(records()).isEmpty()) << writer.what << ": still listed once named or removed";
    }
    EXPECT_EQ(recordFilesIn(records()).size(), 1);
    TemporaryRecord::end();
    EXPECT_TRUE(recordFilesIn(records()).isEmpty()) << "a run that ends takes its record with it";
}

// What a kill leaves for the next start: it removes only files that a record no running process
// holds lists and that have our temporary name form, and forgets what is no longer there.
TEST_F(TemporaryRecordTest, AStartRemovesOnlyListedTemporariesOfRecordsNoRunningProcessHolds)
{
    const QString left = write(out(QStringLiteral(".tessary-a1.part")));
    const QString renamedSince = write(out(QStringLiteral(".tessary-b2.part")));
    const QString usersOwn = write(out(QStringLiteral(".tessary-c3.part")));
    const QString notOurForm = write(out(QStringLiteral("keep.jpg")));
    const QString inRemovedFolder = dir.filePath(QStringLiteral("removed/.tessary-d4.part"));
    const QString target = write(dir.filePath(QStringLiteral("target.jpg")));
    const QString link = out(QStringLiteral(".tessary-e5.part"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString cutShort = write(out(QStringLiteral(".tessary-f6.part")));
    const QString oddFolder = dir.filePath(QString::fromUtf8("odd\nname ") + NativeNames::decode("\xff"));
    ASSERT_EQ(::mkdir(NativeNames::encode(oddFolder).constData(), 0700), 0);
    const QString inOddFolder = write(FilePaths::joined(oddFolder, QStringLiteral(".tessary-a7.part")));
    const QString ofARunningProcess = write(out(QStringLiteral(".tessary-b8.part")));

    const QString dead = deadRecord(QStringLiteral("dead"),
        added(left) + added(renamedSince) + removed(renamedSince) + added(notOurForm) + added(inRemovedFolder)
            + added(link) + "garbage line\n" + added(inOddFolder) + added(cutShort).chopped(1));
    const QString running = deadRecord(QStringLiteral("running"), added(ofARunningProcess));
    // Another instance holds its record while it runs.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    EXPECT_EQ(TemporaryRecord::sweep(records()), 2);
    ::close(held);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(FilePaths::exists(inOddFolder));
    ::rmdir(NativeNames::encode(oddFolder).constData());
    for (const QString& kept : {renamedSince, usersOwn, notOurForm, target, cutShort, ofARunningProcess})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link named like ours is not ours";
    EXPECT_FALSE(QFile::exists(dead)) << "every file it listed was dealt with";
    EXPECT_TRUE(QFile::exists(running));

    // Once that process has ended, the next start clears its file too.
    EXPECT_EQ(TemporaryRecord::sweep(records()), 1);
    EXPECT_FALSE(QFile::exists(ofARunningProcess));
    EXPECT_TRUE(recordFilesIn(records()).isEmpty());
    // No records, or no folder of them at all: nothing to do, nothing wrong.
    EXPECT_EQ(TemporaryRecord::sweep(records()), 0);
    EXPECT_EQ(TemporaryRecord::sweep(dir.filePath(QStringLiteral("never made"))), 0);
}

// A destination that cannot be written (or, for a user other than root, searched) at the start:
// its file stays, without a word, and stays on the record for a later start.
TEST_F(TemporaryRecordTest, ATemporaryThatCannotBeRemovedNowStaysListedForALaterStart)
{
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString left = write(FilePaths::joined(locked, QStringLiteral(".tessary-9a.part")));
    deadRecord(QStringLiteral("dead"), added(left));

    // Root writes wherever permissions say no; an immutable folder refuses it too.
    const bool root = ::geteuid() == 0;
    const QByteArray native = QFile::encodeName(locked);
    const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    int flags = 0;
    const auto setImmutable = [&](bool on) {
        int changed = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(folder, FS_IOC_SETFLAGS, &changed) == 0;
    };
    if (root) {
        if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0 || !setImmutable(true)) {
            ::close(folder);
            GTEST_SKIP() << "running as root on a file system without immutable folders";
        }
    } else {
        ASSERT_EQ(::chmod(native.constData(), 0500), 0);
    }
    const auto unlock = [&] {
        if (root)
            setImmutable(false);
        else
            ::chmod(native.constData(), 0700);
    };
    EXPECT_EQ(TemporaryRecord::sweep(records()), 0);
    EXPECT_TRUE(QFile::exists(left));
    EXPECT_EQ(listedIn(records()), QStringList{left});
    if (!root) {
        // One that cannot even be looked into.
        ASSERT_EQ(::chmod(native.constData(), 0000), 0);
        EXPECT_EQ(TemporaryRecord::sweep(records()), 0);
        EXPECT_EQ(listedIn(records()), QStringList{left});
    }
    unlock();
    ::close(folder);
    EXPECT_EQ(TemporaryRecord::sweep(records()), 1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(recordFilesIn(records()).isEmpty());
}

// A process ended by a signal removes what it is writing, and writes nothing more.
TEST_F(TemporaryRecordTest, RemovingAllAtASignalLeavesNothingAndStopsNewTemporaries)
{
    ASSERT_TRUE(TemporaryRecord::begin(records()));
    seen.also = [] { TemporaryRecord::removeAllAndStop(); };
    EXPECT_FALSE(SafeFileOps::writeToFreeName("new", out("photo.jpg")).ok());
    seen.also = nullptr;
    EXPECT_FALSE(SafeFileOps::writeToFreeName("later", out("photo.jpg")).ok());
    EXPECT_TRUE(QDir(destination()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(recordFilesIn(records()).isEmpty());

    // A new run records again.
    TemporaryRecord::end();
    ASSERT_TRUE(TemporaryRecord::begin(records()));
    EXPECT_TRUE(SafeFileOps::writeToFreeName("new", out("photo.jpg")).ok());
}

// A run that ends while a write is still under way keeps its record: the next start clears it.
TEST_F(TemporaryRecordTest, ARunEndingMidWriteLeavesItsRecordForTheNextStart)
{
    ASSERT_TRUE(TemporaryRecord::begin(records()));
    seen.also = [] { TemporaryRecord::end(); };
    EXPECT_TRUE(SafeFileOps::writeToFreeName("new", out("photo.jpg")).ok());
    EXPECT_EQ(recordFilesIn(records()).size(), 1);
    EXPECT_EQ(TemporaryRecord::sweep(records()), 0) << "its file got its name: nothing is left to remove";
    EXPECT_TRUE(recordFilesIn(records()).isEmpty());
    EXPECT_TRUE(QFile::exists(out("photo.jpg")));
}

}
