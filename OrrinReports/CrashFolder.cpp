/*
 * Builds the folder's paths as plain strings and moves a left-over report into the pending folder
 * under a dated name. The path functions touch nothing on disk. A move needs the pending folder to
 * exist already as the user's own, since it is checked here but not created.
 */
#include "OrrinReports/CrashFolder.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"

#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>
#include <unistd.h>

namespace CrashFolder {

QString reportFile(const QString& directory)
{
    return directory + QStringLiteral("/crash.txt");
}

QString pendingFolder(const QString& directory)
{
    return directory + QStringLiteral("/pending");
}

QString sentFolder(const QString& directory)
{
    return directory + QStringLiteral("/sent");
}

QString reportName(const QDateTime& when)
{
    return QStringLiteral("Crash report ") + QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH.mm.ss"))
           + QStringLiteral(".txt");
}

bool isOwnFolder(const QString& path)
{
    // The entry itself is examined, not what it points to, so a link to a folder fails the
    // directory test.
    const QByteArray native = FilePaths::nativePath(path);
    struct stat info {};
    return !native.isEmpty() && ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid();
}

std::optional<QString> fileLeftoverReport(const QString& directory)
{
    const QString report = reportFile(directory);
    const QByteArray native = FilePaths::nativePath(report);
    struct stat info {};
    // A size of 0 means the earlier run wrote no report; a link or a folder of that name is left
    // where it is.
    if (native.isEmpty() || ::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1)
        return std::nullopt;
    if (!isOwnFolder(pendingFolder(directory)))
        return std::nullopt;
    // The moment the crashed run last wrote it.
    QDateTime written = QFileInfo(report).lastModified();
    // Without a readable change time the report is still filed, under the present time.
    if (!written.isValid())
        written = QDateTime::currentDateTime();
    const auto moved = SafeFileOps::moveToFreeName(report, pendingFolder(directory) + QLatin1Char('/') + reportName(written));
    if (!moved)
        return std::nullopt;
    return moved.value();
}

}
