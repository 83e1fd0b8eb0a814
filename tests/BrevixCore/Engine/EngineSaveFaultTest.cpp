// Saving onto destinations that refuse: a folder without write permission, a read-only volume
// and a full disk, all real. Whatever happens, no original changes, nothing half-written is left
// under a final name, and every staged result that was not saved is still there to try again.

#include "BrevixCore/Engine/EngineCore.h"

#include "EngineCoreFixture.h"
#include "Platform/Files/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The user id Linux systems conventionally give to an account without rights. The same number
// serves as the group when the test folder is handed over.
constexpr uid_t nobody = 65534;

// Makes this thread's file operations run as an unprivileged user, so that permission bits hold
// even when the tests run as root (the file-system user id is per thread, and a non-zero one
// drops the capabilities that override permissions).
class UnprivilegedFiles {
public:
    // Only root needs the switch; for another user the permission bits hold already, and the
    // object then does nothing.
    UnprivilegedFiles() : m_active(::geteuid() == 0)
    {
        // setfsuid returns the previous id, not an error code, so its result is exactly what the
        // destructor has to put back.
        if (m_active)
            m_previous = ::setfsuid(nobody);
    }
    // Runs when the test body ends, before the fixture is torn down, so the clean-up of the
    // folders happens under the old identity again.
    ~UnprivilegedFiles()
    {
        if (m_active)
            ::setfsuid(m_previous);
    }
    // Not copyable: a copy that went out of scope would restore the old id while the test still
    // relies on the unprivileged one.
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

private:
    bool m_active = false;
    int m_previous = 0;
};

// A small tmpfs of our own, unmounted when the test ends; not mounted where the machine does
// not allow it.
class TmpfsMount {
public:
    // The mount point has to exist before mount is called, hence mkpath first. The path is kept in
    // its encoded form because the system calls take bytes, and the destructor and remount need it
    // again.
    TmpfsMount(const QString& path, const char* options, unsigned long flags = 0) : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", flags, options) == 0;
    }
    // Detaching works even while something still holds a file open there. It has to happen before
    // the fixture removes the folder that contains the mount point. Nothing is unmounted if the
    // mount did not succeed.
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return m_mounted; }
    // MS_REMOUNT changes the options of the mounted file system and keeps the files in it, so a
    // test can enlarge a full disk without losing what was saved there.
    bool remount(const char* options) const
    {
        return ::mount("tmpfs", m_path.constData(), "tmpfs", MS_REMOUNT, options) == 0;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

class EngineSaveFaultTest : public EngineCoreFixture {
protected:
    // Path of each original → its digest before the engine saw it.
    QMap<QString, QByteArray> originals;

    // Brings count pictures to ready, each with a staged output of the given size. The originals
    // differ in length and in fill letter (p0 is 30000 times a, p1 is 30001 times b), so their
    // digests cannot be mistaken for one another. The digests are taken before the engine gets the
    // paths, so that a change made at any later stage shows.
    void readyPictures(int count, qint64 bytes)
    {
        make(4);
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths.append(file(QStringLiteral("p%1.jpg").arg(i), QByteArray(30000 + i, char('a' + i))));
            originals.insert(paths.last(), sha256(paths.last()));
        }
        core->add(paths);
        completeAll(bytes);
    }

    void expectOriginalsIntact() const
    {
        for (auto it = originals.cbegin(); it != originals.cend(); ++it)
            EXPECT_EQ(sha256(it.key()), it.value()) << it.key().toStdString();
    }

    // Every picture that is not saved still has each of its staged files.
    void expectUnsavedResultsStaged() const
    {
        // Saved pictures are passed over because saving moves their staged files away.
        for (const BatchItem& item : core->snapshot().items) {
            if (item.status.is(ItemStatus::Kind::saved))
                continue;
            for (const ItemOutput& output : item.outputs) {
                EXPECT_TRUE(output.stagedURL && QFile::exists(*output.stagedURL)) << item.fileName.toStdString();
            }
        }
    }

    // Hidden entries are listed too, since a temporary copy whose name begins with a dot would
    // otherwise go unnoticed.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(EngineSaveFaultTest, AFolderWithoutWritePermissionRefusesEveryOutputAndLosesNothing)
{
    // The folder belongs to root at this point, and giving it away needs the very privilege that
    // the next object drops, so this has to come first.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), nobody, nobody), 0);
    }
    UnprivilegedFiles unprivileged;
    // A folder higher up may be closed to the unprivileged user. Trying a file here tells that
    // case from a real failure and skips the test.
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly) || !probe.remove())
        GTEST_SKIP() << "the temporary folder is out of reach of an unprivileged user";
    readyPictures(3, 1000);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Reading and entering stay allowed and only writing is taken away, so the folder can still be
    // listed below to show that it is empty.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));

    const SaveOutcome outcome = core->save(std::nullopt, locked, false);
    EXPECT_EQ(outcome.written, 0);
    ASSERT_EQ(outcome.failures.size(), 3);
    for (const SaveOutcome::Failure& failure : outcome.failures) {
        EXPECT_EQ(failure.problem, WriteProblem::refused);
        EXPECT_EQ(failure.folder, locked);
        EXPECT_FALSE(failure.reason.isEmpty());
    }
    const std::optional<Trouble> trouble = outcome.trouble();
    ASSERT_TRUE(trouble);
    EXPECT_EQ(trouble->title(), QStringLiteral("Couldn’t save to “locked”"));
    EXPECT_EQ(trouble->detail(), QStringLiteral("The app isn’t allowed to write there. Your originals are untouched."));
    // The pictures stay ready instead of failed, which is what lets a later save take them up; the
    // reason and the folder are remembered beside the status.
    for (const BatchItem& item : core->snapshot().items) {
        EXPECT_EQ(item.status.kind, ItemStatus::Kind::ready);
        EXPECT_EQ(item.writeProblem, WriteProblem::refused);
        EXPECT_EQ(item.saveFailure->folder, locked);
    }
    EXPECT_TRUE(entries(locked).isEmpty());
    expectUnsavedResultsStaged();
    expectOriginalsIntact();
}

TEST_F(EngineSaveFaultTest, WhatAReadOnlyVolumeRefusedIsSavedWholeInAnotherFolderWithoutCompressingAgain)
{
    readyPictures(5, 1000);
    QMap<QString, QByteArray> staged; // file name → digest of its staged result
    // The digests are taken now because the successful save moves the staged files away, and the
    // saved files are compared with them at the end.
    for (const BatchItem& item : core->snapshot().items)
        staged.insert(item.fileName, sha256(*item.stagedURL));
    const QString card = dir.filePath(QStringLiteral("card"));
    TmpfsMount mount(card, "size=64k", MS_RDONLY);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a file system is not allowed here";
    // The number of jobs started so far. If it is unchanged after both saves, the second one used
    // the results that were staged already.
    const size_t jobs = started.size();

    const SaveOutcome refused = core->save(std::nullopt, card, false);
    EXPECT_EQ(refused.trouble(), Trouble::destinationUnwritable(QStringLiteral("card")));
    QSet<int> unsaved;
    for (const BatchItem& item : core->snapshot().items)
        if (item.saveFailure && item.status.is(ItemStatus::Kind::ready))
            unsaved.insert(item.id);
    ASSERT_EQ(unsaved.size(), 5);

    // The folder is not created here; the save has to make it.
    const QString other = dir.filePath(QStringLiteral("other"));
    const SaveOutcome saved = core->save(unsaved, other, false);
    EXPECT_EQ(saved.written, 5);
    EXPECT_TRUE(saved.failures.isEmpty());
    EXPECT_EQ(started.size(), jobs) << "nothing was compressed again";
    for (const BatchItem& item : core->snapshot().items) {
        EXPECT_EQ(item.status, ItemStatus::saved());
        EXPECT_FALSE(item.saveFailure);
        ASSERT_TRUE(item.outputURL);
        EXPECT_EQ(FilePaths::parentFolder(*item.outputURL), other);
        EXPECT_EQ(sha256(*item.outputURL), staged.value(item.fileName)) << item.fileName.toStdString();
    }
    EXPECT_TRUE(entries(card).isEmpty());
    expectOriginalsIntact();
}

TEST_F(EngineSaveFaultTest, AReadOnlyVolumeIsUnwritableAndNothingIsSaved)
{
    readyPictures(2, 1000);
    const QString card = dir.filePath(QStringLiteral("card"));
    TmpfsMount mount(card, "size=64k", MS_RDONLY);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a file system is not allowed here";

    const SaveOutcome outcome = core->save(std::nullopt, card, false);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.mainProblem(), WriteProblem::readOnlyVolume);
    EXPECT_EQ(outcome.trouble(), Trouble::destinationUnwritable(QStringLiteral("card")));
    EXPECT_EQ(outcome.trouble()->detail(), QStringLiteral("“card” is read-only. Nothing was saved."));
    // Freeing space would not help on a read-only volume, so no amount is given.
    EXPECT_EQ(outcome.bytesStillNeeded, std::nullopt);
    expectUnsavedResultsStaged();
    expectOriginalsIntact();
}

TEST_F(EngineSaveFaultTest, AFullDiskSavesWhatFitsAndKeepsTheRestStagedToTryAgain)
{
    constexpr qint64 outputBytes = 20000;
    readyPictures(10, outputBytes);
    const QString small = dir.filePath(QStringLiteral("small"));
    // 64k is 65536 bytes. With pages of 4096 bytes an output of 20000 takes five of the sixteen
    // pages, so three fit and seven are left over. The checks below ask only for at least one of
    // each, because the page size depends on the machine.
    TmpfsMount mount(small, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a file system is not allowed here";

    const SaveOutcome outcome = core->save(std::nullopt, small, false);
    const int failed = int(outcome.failures.size());
    EXPECT_GE(outcome.written, 1);
    EXPECT_GE(failed, 1);
    EXPECT_EQ(outcome.written + failed, 10);
    for (const SaveOutcome::Failure& failure : outcome.failures)
        EXPECT_EQ(failure.problem, WriteProblem::outOfSpace);
    // Every failed output counts with its full size: seven failures would make 140000 bytes.
    EXPECT_EQ(outcome.bytesStillNeeded, failed * outputBytes);
    const std::optional<Trouble> trouble = outcome.trouble();
    ASSERT_TRUE(trouble);
    EXPECT_EQ(trouble->title(), QStringLiteral("Ran out of disk space after ") + QString::number(outcome.written)
                                    + QStringLiteral(" of 10"));

    // Only whole files under final names: no temporary copy left, none cut short.
    const QStringList saved = entries(small);
    EXPECT_EQ(saved.size(), outcome.written);
    for (const QString& name : saved) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        EXPECT_EQ(QFileInfo(small + QLatin1Char('/') + name).size(), outputBytes) << name.toStdString();
    }
    expectUnsavedResultsStaged();
    expectOriginalsIntact();

    // Room made on the same disk, then the rest tried there: each written once, under its plain name.
    ASSERT_TRUE(mount.remount("size=1m"));
    const size_t jobs = started.size();
    // No set is given, so the whole batch is offered, and yet only the outputs that failed are
    // written. All ten together need 200000 bytes, which the enlarged disk holds.
    const SaveOutcome rest = core->save(std::nullopt, small, false);
    EXPECT_EQ(rest.written, failed);
    EXPECT_TRUE(rest.failures.isEmpty());
    EXPECT_EQ(started.size(), jobs);
    const QStringList all = entries(small);
    EXPECT_EQ(all.size(), 10);
    // A number in brackets would mean that a plain name was already taken, for instance by a
    // remnant of the failed attempt.
    for (const QString& name : all)
        EXPECT_FALSE(name.contains(QStringLiteral(" ("))) << name.toStdString();
    expectOriginalsIntact();
}

} // namespace
