/*
 * Answers questions about paths in two ways. Some functions work on the text alone, such as
 * splitting, joining and numbering; the others ask the kernel, passing the path through
 * nativePath() first and treating an empty result as a missing item. canonicalPath() combines
 * both, and openRegularFile() checks the file before and after opening it.
 */
#include "Platform/Files/FilePaths.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/NativeNames.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FilePaths {

namespace {

bool statPath(const QString& path, struct stat& info)
{
    const QByteArray native = nativePath(path);
    return !native.isEmpty() && ::stat(native.constData(), &info) == 0;
}

QString resolvedExisting(const QString& path)
{
    const QByteArray native = nativePath(path);
    if (native.isEmpty())
        return {};
    // With a null buffer realpath allocates the result itself, which is why it is freed below once
    // decoded.
    char* resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = NativeNames::decode(resolved);
    std::free(resolved);
    return result;
}

}

QByteArray nativePath(const QString& path)
{
    // The kernel reads a path only up to the first NUL, so "a", NUL, "b" would otherwise silently
    // name "a".
    if (path.contains(QChar(0)))
        return {};
    return NativeNames::encode(path);
}

QString standardized(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString canonicalPath(const QString& path)
{
    // Walk up to the nearest ancestor that exists, resolve that, and put the missing tail back.
    QString existing = standardized(path);
    if (existing.isEmpty())
        return existing;
    QStringList missingTail;
    // With only "/a" existing, "/a/b/c" puts "c" and then "b" in front of the tail, which leaves
    // "b", "c" to be joined on in order. The root is its own parent, and that ends the walk at the
    // latest.
    while (!exists(existing)) {
        const QString parent = parentFolder(existing);
        if (parent == existing)
            break;
        missingTail.prepend(lastComponent(existing));
        existing = parent;
    }
    // Resolving can still fail, for instance when the item vanishes after the check; the
    // unresolved text is then used.
    QString result = exists(existing) ? resolvedExisting(existing) : QString();
    if (result.isEmpty())
        result = existing;
    for (const QString& name : missingTail)
        result = joined(result, name);
    return result;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString extensionOf(const QString& path)
{
    return splitName(lastComponent(path)).extension;
}

QString lastComponent(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/"))
        return clean;
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name. cleanPath has
    // already dropped a trailing slash: "a/b/" gives "b".
    return clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    // An item directly below the root keeps the slash as its parent, since left(0) would give an
    // empty path.
    return slash == 0 ? QStringLiteral("/") : clean.left(slash);
}

NameParts splitName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Covers no dot (-1), a leading dot (0) and a trailing dot; the whole name is then the base.
    if (dot <= 0 || dot == fileName.size() - 1)
        return {fileName, {}};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

QString numberedPath(const QString& path, qint64 n)
{
    const NameParts parts = splitName(lastComponent(path));
    // Only the last extension moves behind the number: "photo.tar.gz" with 2 gives "photo.tar
    // (2).gz".
    QString name = parts.base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    if (!parts.extension.isEmpty())
        name += QLatin1Char('.') + parts.extension;
    return joined(parentFolder(path), name);
}

bool isSinglePathComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // The limit counts encoded bytes, not characters: 200 times "é" is 400 bytes in UTF-8 and is
    // refused.
    return NativeNames::encode(name).size() <= NAME_MAX;
}

std::optional<FileIdentity> identity(const QString& path)
{
    struct stat info {};
    if (!statPath(path, info))
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

bool exists(const QString& path)
{
    struct stat info {};
    return statPath(path, info);
}

bool isDirectory(const QString& path)
{
    struct stat info {};
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return statPath(path, info) && S_ISREG(info.st_mode);
}

std::optional<FileStamp> stamp(const QString& path)
{
    struct stat info {};
    if (!statPath(path, info))
        return std::nullopt;
    // Fractions of a millisecond are cut off, so two writes within the same millisecond that leave
    // the size alike give equal stamps.
    return FileStamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000};
}

std::optional<QStringList> entryNames(const QString& folder)
{
    const QByteArray native = nativePath(folder);
    DIR* dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (const dirent* item = ::readdir(dir)) {
        const QByteArrayView name(item->d_name);
        if (name != "." && name != "..")
            names.append(NativeNames::decode(name));
    }
    ::closedir(dir);
    return names;
}

int openRegularFile(const QString& path, UniqueFd& fd)
{
    const QByteArray native = nativePath(path);
    if (native.isEmpty())
        return ENOENT;
    // Looking before opening keeps devices closed (opening some has effects); O_NONBLOCK keeps a
    // FIFO swapped in between from blocking us, and the second look catches that swap.
    struct stat before {};
    if (::stat(native.constData(), &before) != 0)
        return errno;
    if (!S_ISREG(before.st_mode))
        return FileErrors::notRegularFile;
    // O_NOCTTY keeps a terminal swapped in here from becoming the controlling terminal of the
    // process.
    UniqueFd opened(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!opened.isValid())
        return errno;
    struct stat after {};
    if (::fstat(opened.get(), &after) != 0)
        return errno;
    // The descriptor must be the very file looked at before, by device and inode; another regular
    // file put in its place is turned down too.
    if (!S_ISREG(after.st_mode) || after.st_dev != before.st_dev || after.st_ino != before.st_ino)
        return FileErrors::notRegularFile;
    ::fcntl(opened.get(), F_SETFL, ::fcntl(opened.get(), F_GETFL) & ~O_NONBLOCK);
    // Handed over only on success; on every earlier return the caller's fd stays as it was and
    // `opened` closes itself.
    fd = std::move(opened);
    return 0;
}

FileResult<UniqueFd> openRegularFile(const QString& path)
{
    UniqueFd fd;
    // Any non-zero result is a failure, the negative notRegularFile included, which
    // FileErrors::make knows how to word.
    if (const int error = openRegularFile(path, fd))
        return FileErrors::make(error, QStringLiteral("Couldn’t open"), path, false);
    return FileResult<UniqueFd>(std::move(fd));
}

}
