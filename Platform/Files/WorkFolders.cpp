#include "Platform/Files/WorkFolders.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkFolders {

namespace {

const QString lead = QStringLiteral("Couldn’t use the private folder");

PlatformError refusal(int errnoValue, const QString& path, const QString& reason)
{
    PlatformError error = FileErrors::make(errnoValue, lead, path);
    error.text = lead + QStringLiteral(" “") + FilePaths::lastComponent(path) + QStringLiteral("”. ") + reason;
    return error;
}

std::optional<PlatformError> checkOwnFolder(const QString& path, const QByteArray& native)
{
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return FileErrors::make(errno, lead, path);
    if (S_ISLNK(info.st_mode))
        return refusal(ELOOP, path, QStringLiteral("It is a symbolic link."));
    if (!S_ISDIR(info.st_mode))
        return refusal(ENOTDIR, path, QStringLiteral("It isn’t a folder."));
    if (info.st_uid != ::geteuid())
        return refusal(EPERM, path, QStringLiteral("It belongs to another user."));
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return FileErrors::make(errno, lead, path);
    return std::nullopt;
}

}

std::optional<PlatformError> ensurePrivateFolder(const QString& path)
{
    const QString target = FilePaths::standardized(path);
    const QByteArray native = FilePaths::nativePath(target);
    if (native.isEmpty())
        return FileErrors::make(EINVAL, lead, path);
    if (auto error = SafeFileOps::createFolder(FilePaths::parentFolder(target)))
        return error;
    if (::mkdir(native.constData(), 0700) == 0)
        return std::nullopt;
    if (errno != EEXIST)
        return FileErrors::make(errno, lead, path);
    return checkOwnFolder(target, native);
}

FileResult<QString> userTemporaryFolder()
{
    const QString shared = QDir::tempPath() + QStringLiteral("/tessary-") + QString::number(::geteuid());
    const auto sharedError = ensurePrivateFolder(shared);
    if (!sharedError)
        return shared;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return *sharedError;
    const QString own = cache + QStringLiteral("/tessary/work");
    if (ensurePrivateFolder(own))
        return *sharedError;
    return own;
}

FileResult<QString> createUniqueFolder(const QString& parent, const QString& prefix)
{
    const QString path = parent + QLatin1Char('/') + prefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray native = FilePaths::nativePath(path);
    if (native.isEmpty())
        return FileErrors::make(EINVAL, QStringLiteral("Couldn’t create the folder"), path);
    if (::mkdir(native.constData(), 0700) != 0)
        return FileErrors::make(errno, QStringLiteral("Couldn’t create the folder"), path);
    return path;
}

}
