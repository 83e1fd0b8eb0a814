/*
 * Turns an errno and a path into an error whose text names the file, and digs the errno back out
 * of such an error.
 */
#include "Platform/Files/FileErrors.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"

#include <cerrno>

namespace FileErrors {

PlatformError make(int errnoValue, const QString& lead, const QString& path, bool writing)
{
    const bool special = errnoValue == notRegularFile;
    const int cause = special ? EINVAL : errnoValue;
    PlatformError error = writing ? PlatformError::fileWrite(cause, path) : PlatformError::fileRead(cause, path);
    const QString reason = special ? QStringLiteral("It isn’t a regular file") : PlatformError::posix(cause).text;
    error.text = lead + QStringLiteral(" “") + shownName(path) + QStringLiteral("”. ") + reason + QStringLiteral(".");
    return error;
}

QString shownName(const QString& path)
{
    return NativeNames::printable(FilePaths::lastComponent(path));
}

int posixCode(const PlatformError& error)
{
    // Goes from the outermost error inwards and stops at the first link of the POSIX domain.
    for (const PlatformError* link = &error; link; link = link->underlying.get()) {
        if (link->domain == PlatformError::posixDomain)
            return link->code;
    }
    return 0;
}

bool isNameTaken(const PlatformError& error)
{
    return posixCode(error) == EEXIST;
}

}
