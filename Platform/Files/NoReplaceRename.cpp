/*
 * Renames without replacing an existing target, falling back in steps. rename() tries the kernel's
 * flag first, and only an error that can mean the flag is refused leads on to byLink() and then
 * byPlaceholder(). A taken name gives EEXIST, which ends the chain at once.
 */
#include "Platform/Files/NoReplaceRename.h"

#include "Platform/Files/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoReplaceRename {

int rename(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link to a folder still goes on to byLink().
    if (::lstat(from.constData(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return error; // a folder moved into itself, or a file system we cannot serve safely
    const int linked = byLink(from, to);
    if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS)
        return linked;
    return byPlaceholder(from, to);
}

int byLink(const QByteArray& from, const QByteArray& to)
{
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) == 0)
        return 0;
    // Kept before the clean-up, since the second unlink may overwrite errno.
    const int error = errno;
    ::unlink(to.constData());
    return error;
}

int byPlaceholder(const QByteArray& from, const QByteArray& to)
{
    UniqueFd placeholder(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!placeholder.isValid())
        return errno;
    placeholder.reset();
    if (::rename(from.constData(), to.constData()) == 0)
        return 0;
    const int error = errno;
    ::unlink(to.constData());
    return error;
}

}
