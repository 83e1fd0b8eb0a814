// Installing the crash catcher at start-up: the private folders, the fresh report file, and the
// report of a crashed run filed into "pending" under the time it was written, never replacing
// another and never following what the folder holds into somewhere else.

#include "OrrinReports/CrashCatcher.h"
#include "OrrinReports/CrashFolder.h"
#include "OrrinReports/CrashHeader.h"

#include "support/CrashCatcherScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

int modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.flush(); // before the time is set, which a later write would change
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray readReport(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class CrashCatcherInstall : public ::testing::Test
{
protected:
    CrashCatcherScope scope;
    QTemporaryDir work;
    QString folder = work.filePath(QStringLiteral("state/tessary/Crash reports"));
};

TEST_F(CrashCatcherInstall, TheFirstStartMakesThePrivateFoldersAndAnEmptyReportFileThatLaterStartsReuse)
{
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(CrashFolder::pendingFolder(folder)), 0700);
    const QString report = CrashFolder::reportFile(folder);
    EXPECT_EQ(modeOf(report), 0600);
    EXPECT_EQ(QFileInfo(report).size(), 0);

    // A run that ended normally left it empty: it stays and nothing is filed.
    const ino_t inode = inodeOf(report);
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), std::nullopt);
    EXPECT_EQ(inodeOf(report), inode);
    EXPECT_TRUE(QDir(CrashFolder::pendingFolder(folder)).isEmpty());
}

TEST_F(CrashCatcherInstall, ALeftOverReportIsFiledUnderTheTimeItWasWrittenAndNeverReplacesAnother)
{
    CrashCatcher::install(folder, QStringLiteral("header\n"));
    const QString report = CrashFolder::reportFile(folder);
    const QDateTime written(QDate(2025, 1, 31), QTime(9, 15, 0), Qt::LocalTime);
    const QString pending = CrashFolder::pendingFolder(folder);

    writeFile(report, "abc", written);
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), pending + "/Crash report 2025-01-31 09.15.00.txt");
    writeFile(report, "xyz", written);
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), pending + "/Crash report 2025-01-31 09.15.00 (2).txt");

    EXPECT_EQ(readReport(pending + "/Crash report 2025-01-31 09.15.00.txt"), "abc");
    EXPECT_EQ(readReport(pending + "/Crash report 2025-01-31 09.15.00 (2).txt"), "xyz");
    EXPECT_EQ(QFileInfo(report).size(), 0);
    EXPECT_EQ(modeOf(report), 0600);
}

TEST_F(CrashCatcherInstall, WhatTheFolderHoldsUnderOurNamesIsNeverFollowed)
{
    const QString outside = work.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + "/precious.txt", "keep me");
    ASSERT_TRUE(QDir().mkpath(folder));

    // "crash.txt" a link to someone's file: neither emptied, written nor filed.
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", CrashFolder::reportFile(folder)));
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), std::nullopt);
    EXPECT_EQ(readReport(outside + "/precious.txt"), "keep me");
    EXPECT_TRUE(QFileInfo(CrashFolder::reportFile(folder)).isSymLink());
    QFile::remove(CrashFolder::reportFile(folder));

    // "pending" a link to another folder: the report stays home.
    QDir(CrashFolder::pendingFolder(folder)).removeRecursively();
    ASSERT_TRUE(QFile::link(outside, CrashFolder::pendingFolder(folder)));
    writeFile(CrashFolder::reportFile(folder), "report");
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), std::nullopt);
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"precious.txt"});
    EXPECT_EQ(readReport(CrashFolder::reportFile(folder)), "report"); // kept, not emptied
    QFile::remove(CrashFolder::pendingFolder(folder));
    QFile::remove(CrashFolder::reportFile(folder));

    // A pipe named "crash.txt" does not hold up the start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(CrashFolder::reportFile(folder)).constData(), 0600), 0);
    EXPECT_EQ(CrashCatcher::install(folder, QStringLiteral("header\n")), std::nullopt);
}

TEST(CrashHeader, NamesTheBuildTheSystemAndTheStartInUtc)
{
    const QDateTime started(QDate(2025, 1, 31), QTime(10, 15, 0), QTimeZone(3600));
    EXPECT_EQ(CrashCatcher::headerLines("Tessary", "2.1", "", "Linux 6.1 (Debian), X1", started),
              "Tessary 2.1 (?)\nLinux 6.1 (Debian), X1\nStarted 2025-01-31T09:15:00Z\n");
    EXPECT_EQ(CrashCatcher::headerLines("Tessary", "", "7", "Linux", started).section('\n', 0, 0), "Tessary ? (7)");
    EXPECT_TRUE(CrashCatcher::systemLine().startsWith("Linux " + QSysInfo::kernelVersion() + " ("));
}

}
