/*
 * Turns an errno value and a path into a two-level error: the outer one in the file domain with a
 * readable sentence, the inner one holding the errno unchanged. Reading and writing differ only in
 * their code table and opening words; fileError builds both levels for either.
 */
#include "Platform/Errors/PlatformError.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// strerrordesc_np is locale-independent and thread-safe, unlike strerror: the texts end up in
// the interface and in logs, and must not depend on which thread or locale produced them.
QString describe(int errnoValue)
{
    // Null for a number the C library doesn't know, so 9999 becomes "Error 9999".
    if (const char* text = strerrordesc_np(errnoValue))
        return QString::fromUtf8(text);
    return QStringLiteral("Error ") + QString::number(errnoValue);
}

int writeCodeFor(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT: // a full quota is a full disk as far as the user can act on it
        return PlatformError::fileWriteOutOfSpace;
    case EROFS:
        return PlatformError::fileWriteVolumeReadOnly;
    case EACCES:
    case EPERM:
        return PlatformError::fileWriteNoPermission;
    case EEXIST:
        return PlatformError::fileWriteFileExists;
    case ENAMETOOLONG:
        return PlatformError::fileWriteInvalidFileName;
    // The same errno maps differently by direction: ENOENT is 4 here but 260 in readCodeFor.
    case ENOENT:
        return PlatformError::fileNoSuchFile;
    default:
        return PlatformError::fileWriteUnknown;
    }
}

int readCodeFor(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return PlatformError::fileReadNoSuchFile;
    case EACCES:
    case EPERM:
        return PlatformError::fileReadNoPermission;
    default:
        return PlatformError::fileReadUnknown;
    }
}

PlatformError fileError(int code, const QString& lead, int errnoValue, const QString& path)
{
    PlatformError cause = PlatformError::posix(errnoValue);
    // ENOSPC on /tmp/a.png gives “Couldn’t save “a.png”. No space left on device.” with code 640;
    // the folder is left out.
    QString text = lead + QStringLiteral(" “") + QFileInfo(path).fileName() + QStringLiteral("”. ")
        + cause.text + QStringLiteral(".");
    // The move must come after text is built, since that reads cause.text.
    return {PlatformError::fileDomain, code, text, std::make_shared<const PlatformError>(std::move(cause))};
}

}

PlatformError PlatformError::posix(int errnoValue)
{
    return {posixDomain, errnoValue, describe(errnoValue), nullptr};
}

PlatformError PlatformError::fileWrite(int errnoValue, const QString& path)
{
    return fileError(writeCodeFor(errnoValue), QStringLiteral("Couldn’t save"), errnoValue, path);
}

PlatformError PlatformError::fileRead(int errnoValue, const QString& path)
{
    return fileError(readCodeFor(errnoValue), QStringLiteral("Couldn’t open"), errnoValue, path);
}

bool PlatformError::operator==(const PlatformError& other) const
{
    if (domain != other.domain || code != other.code || text != other.text)
        return false;
    // Equal only if both chains end here; this also guards the dereference below, whose recursion
    // stops at an error with no cause.
    if (!underlying || !other.underlying)
        return !underlying && !other.underlying;
    return *underlying == *other.underlying;
}
