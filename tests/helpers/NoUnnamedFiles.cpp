// Preloaded into a program (LD_PRELOAD), this stands in for a file system without unnamed files,
// as vfat and many network and FUSE file systems are: every open that asks for an unnamed file
// (O_TMPFILE) fails with EOPNOTSUPP, as such a file system answers, and every other open goes
// through unchanged. Tests use it to reach the code that must then write under a hidden name.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

bool asksForUnnamed(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool takesMode(int flags)
{
    return (flags & O_CREAT) != 0 || asksForUnnamed(flags);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int refuse()
{
    errno = EOPNOTSUPP;
    return -1;
}

int openVia(const char* name, const char* path, int flags, mode_t mode)
{
    if (asksForUnnamed(flags))
        return refuse();
    const auto real = next<OpenFunction>(name);
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(path, flags, mode);
}

int openAtVia(const char* name, int folder, const char* path, int flags, mode_t mode)
{
    if (asksForUnnamed(flags))
        return refuse();
    const auto real = next<OpenAtFunction>(name);
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(folder, path, flags, mode);
}

mode_t modeOf(int flags, va_list arguments)
{
    return takesMode(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

}

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openVia("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openVia("open64", path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtVia("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtVia("openat64", folder, path, flags, mode);
}

}
