#include "Platform/Files/SafeFileOps.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NoReplaceRename.h"
#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Files/UniqueFd.h"
#include "Platform/Process/FaultPoints.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileOps {

namespace {

// The hidden name a copy is written under beside its destination: the prefix, up to sixteen
// lower-case hex digits, the suffix.
const QString temporaryPrefix = QStringLiteral(".tessary-");
const QString temporarySuffix = QStringLiteral(".part");

// Internally every step answers 0 or an errno value (or FileErrors::notRegularFile); the public
// functions turn that into a PlatformError naming the file.
using Writer = std::function<int(int fd)>;

const QString moveLead = QStringLiteral("Couldn’t move");
const QString copyLead = QStringLiteral("Couldn’t copy");

QByteArray native(const QString& path)
{
    return FilePaths::nativePath(path);
}

}

void syncFolder(const QString& folder)
{
    UniqueFd fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isValid())
        ::fsync(fd.get()); // some file systems refuse; the data itself is already on disk
}

namespace {

int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int copyData(int in, int out)
{
    // copy_file_range lets the file system share or offload blocks; where it cannot (across file
    // systems, older kernels, special files) plain reads and writes go on from the same offsets.
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
            return errno;
        break;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int error = writeAll(out, buffer.constData(), got))
            return error;
    }
}

// Removes a temporary file of ours, and takes it off the record.
void removeTemporary(const QString& path)
{
    const QByteArray file = native(path);
    ::unlink(file.constData());
    TemporaryRecord::unlist(file);
}

// Writes a hidden temporary file in `folder` (hidden so that folder watchers skip it) and flushes
// it to disk. Its name is on this process's record from before the file exists until it is
// renamed or removed (TemporaryRecord), so that a start after a kill can remove it. On failure
// nothing is left behind.
int writeTemporary(const QString& folder, int createMode, const Writer& writer, QString& path)
{
    UniqueFd fd;
    for (int attempt = 0; attempt < 16 && !fd.isValid(); ++attempt) {
        path = folder + QLatin1Char('/') + temporaryPrefix
            + QString::number(QRandomGenerator::global()->generate64(), 16) + temporarySuffix;
        fd = UniqueFd(TemporaryRecord::createListed(native(path), createMode));
        if (!fd.isValid() && errno != EEXIST)
            return errno;
    }
    if (!fd.isValid())
        return EEXIST;
    FaultPoints::at("files.temporaryCreated");
    int error = writer(fd.get());
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!error && ::close(fd.release()) != 0)
        error = errno;
    if (error) {
        fd.reset();
        removeTemporary(path);
    }
    return error;
}

// Gives a finished temporary file its final name: `wanted`, or with `numbered` the first free
// numbered name. The temporary file is removed when no name can be had.
int claimName(const QString& temporary, const QString& wanted, bool numbered, QString& claimed,
              const SafeFileOps::ClaimNotice& notice = {}, bool syncsFolder = true)
{
    const QByteArray source = native(temporary);
    const FileIdentity identity = notice ? FilePaths::identity(temporary).value_or(FileIdentity()) : FileIdentity();
    for (qint64 n = 1;; ++n) {
        const QString candidate = n == 1 ? wanted : FilePaths::numberedPath(wanted, n);
        if (notice)
            notice({temporary, candidate, identity});
        const int error = NoReplaceRename::rename(source, native(candidate));
        if (error == 0) {
            TemporaryRecord::unlist(source);
            if (syncsFolder)
                syncFolder(FilePaths::parentFolder(candidate));
            claimed = candidate;
            return 0;
        }
        if (error == EEXIST && numbered)
            continue;
        removeTemporary(temporary);
        return error;
    }
}

// Opens a file in `folder` that has no name (O_TMPFILE): 0, an errno value, or noUnnamed when the
// file system (or the kernel, or a process without /proc to name it through) has none.
constexpr int noUnnamed = -1;
std::atomic<bool> unnamedAllowed{true};

int openUnnamed(const QString& folder, int mode, UniqueFd& fd)
{
    static const bool canBeNamed = ::access("/proc/self/fd", X_OK) == 0;
    if (!canBeNamed || !unnamedAllowed.load(std::memory_order_relaxed))
        return noUnnamed;
    const QByteArray path = native(folder);
    if (path.isEmpty())
        return EINVAL;
    fd = UniqueFd(::open(path.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode)));
    if (fd.isValid())
        return 0;
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? noUnnamed : errno;
}

// A new file in `folder` with no name, holding what `writer` put in it, flushed: 0, an errno
// value, or noUnnamed (openUnnamed).
int writeUnnamedFile(const QString& folder, int mode, const Writer& writer, UniqueFd& fd)
{
    if (const int opened = openUnnamed(folder, mode, fd))
        return opened;
    FaultPoints::at("files.temporaryCreated");
    if (const int error = writer(fd.get()))
        return error;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

FileIdentity identityOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// Gives an unnamed file its name: `wanted`, or with `numbered` the first free numbered name. A
// link never replaces what holds a name: a taken one answers EEXIST.
int linkName(int fd, const QString& wanted, bool numbered, QString& claimed, const SafeFileOps::ClaimNotice& notice,
             bool syncsFolder)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const FileIdentity identity = notice ? identityOf(fd) : FileIdentity();
    for (qint64 n = 1;; ++n) {
        const QString candidate = n == 1 ? wanted : FilePaths::numberedPath(wanted, n);
        if (notice)
            notice({QString(), candidate, identity});
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native(candidate).constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (syncsFolder)
                syncFolder(FilePaths::parentFolder(candidate));
            claimed = candidate;
            return 0;
        }
        if (errno != EEXIST || !numbered)
            return errno;
    }
}

// A new file with what `writer` puts in it, flushed, under `wanted` (with `numbered`, the first
// free numbered name). Until it is complete it has no name where the file system allows, so that
// a kill leaves nothing; elsewhere it is a hidden temporary file on this process's record.
int writeNew(const QString& wanted, bool numbered, int createMode, const Writer& writer, QString& claimed,
             const SafeFileOps::ClaimNotice& notice)
{
    const QString folder = FilePaths::parentFolder(wanted);
    UniqueFd fd;
    const int written = writeUnnamedFile(folder, createMode, writer, fd);
    if (written == 0)
        return linkName(fd.get(), wanted, numbered, claimed, notice, true);
    if (written != noUnnamed)
        return written;
    QString temporary;
    if (const int error = writeTemporary(folder, createMode, writer, temporary))
        return error;
    return claimName(temporary, wanted, numbered, claimed, notice);
}

int copyImpl(const QString& from, const QString& wanted, bool numbered, QString& claimed,
             const SafeFileOps::ClaimNotice& notice = {})
{
    if (native(from).isEmpty() || native(wanted).isEmpty())
        return EINVAL;
    UniqueFd source;
    if (const int error = FilePaths::openRegularFile(from, source))
        return error;
    struct stat info {};
    if (::fstat(source.get(), &info) != 0)
        return errno;
    return writeNew(wanted, numbered, 0600, [&](int out) {
        if (const int error = copyData(source.get(), out))
            return error;
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        return ::fchmod(out, info.st_mode & 0777) == 0 ? 0 : errno;
    }, claimed, notice);
}

int moveByCopyingImpl(const QString& from, const QString& wanted, bool numbered, QString& claimed)
{
    const QByteArray source = native(from);
    struct stat info {};
    if (source.isEmpty())
        return EINVAL;
    if (::lstat(source.constData(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EXDEV; // only regular files are carried across file systems
    if (const int error = copyImpl(from, wanted, numbered, claimed))
        return error;
    if (::unlink(source.constData()) != 0) {
        // The move did not happen: the original stays, its copy goes.
        const int error = errno;
        ::unlink(native(claimed).constData());
        claimed.clear();
        return error;
    }
    return 0;
}

int moveImpl(const QString& from, const QString& wanted, bool numbered, QString& claimed)
{
    const QByteArray source = native(from);
    if (source.isEmpty() || native(wanted).isEmpty())
        return EINVAL;
    for (qint64 n = 1;; ++n) {
        const QString candidate = n == 1 ? wanted : FilePaths::numberedPath(wanted, n);
        const int error = NoReplaceRename::rename(source, native(candidate));
        if (error == 0) {
            claimed = candidate;
            return 0;
        }
        if (error == EEXIST && numbered)
            continue;
        if (error == EXDEV)
            return moveByCopyingImpl(from, wanted, numbered, claimed);
        return error;
    }
}

std::optional<PlatformError> failure(int error, const QString& lead, const QString& path)
{
    if (error == 0)
        return std::nullopt;
    return FileErrors::make(error, lead, path);
}

FileResult<QString> result(int error, const QString& claimed, const QString& lead, const QString& path)
{
    if (error)
        return FileErrors::make(error, lead, path);
    return claimed;
}

}

std::optional<PlatformError> move(const QString& from, const QString& to)
{
    QString claimed;
    return failure(moveImpl(from, to, false, claimed), moveLead, from);
}

std::optional<PlatformError> copy(const QString& from, const QString& to)
{
    QString claimed;
    return failure(copyImpl(from, to, false, claimed), copyLead, from);
}

FileResult<QString> moveToFreeName(const QString& from, const QString& wanted)
{
    QString claimed;
    return result(moveImpl(from, wanted, true, claimed), claimed, moveLead, from);
}

FileResult<QString> copyToFreeName(const QString& from, const QString& wanted, const ClaimNotice& notice)
{
    QString claimed;
    return result(copyImpl(from, wanted, true, claimed, notice), claimed, copyLead, from);
}

FileResult<QString> moveByCopying(const QString& from, const QString& wanted, bool numbered)
{
    QString claimed;
    return result(moveByCopyingImpl(from, wanted, numbered, claimed), claimed, moveLead, from);
}

namespace {

const QString saveLead = QStringLiteral("Couldn’t save");

int writeHiddenImpl(const QByteArray& bytes, const QString& folder, QString& temporary)
{
    return writeTemporary(folder, 0666, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); },
                          temporary);
}

}

FileResult<QString> writeToFreeName(const QByteArray& bytes, const QString& wanted, const ClaimNotice& notice)
{
    if (native(wanted).isEmpty())
        return FileErrors::make(EINVAL, saveLead, wanted);
    QString claimed;
    const int error = writeNew(wanted, true, 0666, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); },
                               claimed, notice);
    return result(error, claimed, saveLead, wanted);
}

Unnamed::Unnamed(Unnamed&& other) noexcept
    : m_file(std::move(other.m_file)), m_hidden(std::exchange(other.m_hidden, QString()))
{
}

Unnamed& Unnamed::operator=(Unnamed&& other) noexcept
{
    if (this != &other) {
        Unnamed dropped(std::move(*this));
        m_file = std::move(other.m_file);
        m_hidden = std::exchange(other.m_hidden, QString());
    }
    return *this;
}

Unnamed::~Unnamed()
{
    if (!m_hidden.isEmpty())
        removeTemporary(m_hidden);
}

FileResult<Unnamed> writeUnnamed(const QByteArray& bytes, const QString& folder)
{
    const QByteArray path = native(folder);
    if (path.isEmpty())
        return FileErrors::make(EINVAL, saveLead, folder);
    Unnamed file;
    const int written = writeUnnamedFile(folder, 0666, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); },
                                         file.m_file);
    if (written == 0)
        return file;
    // File systems without unnamed files (and kernels that do not know them) get a hidden one.
    if (written != noUnnamed)
        return FileErrors::make(written, saveLead, folder);
    QString hidden;
    if (const int error = writeHiddenImpl(bytes, folder, hidden))
        return FileErrors::make(error, saveLead, folder);
    file.m_hidden = hidden;
    return file;
}

FileResult<QString> claimFreeName(Unnamed file, const QString& wanted, FolderSync sync)
{
    const bool syncsFolder = sync == FolderSync::now;
    QString claimed;
    if (native(wanted).isEmpty() || file.isEmpty())
        return FileErrors::make(EINVAL, saveLead, wanted);
    if (!file.m_hidden.isEmpty()) {
        const int error = claimName(std::exchange(file.m_hidden, QString()), wanted, true, claimed, {}, syncsFolder);
        return result(error, claimed, saveLead, wanted);
    }
    const int error = linkName(file.m_file.get(), wanted, true, claimed, {}, syncsFolder);
    return result(error, claimed, saveLead, wanted);
}

void setUnnamedFilesAllowed(bool allowed)
{
    unnamedAllowed.store(allowed);
}

bool isTemporaryName(const QString& path)
{
    const QString name = FilePaths::lastComponent(path);
    constexpr int hexDigits = 16;
    if (!name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix))
        return false;
    const QStringView middle = QStringView(name).mid(temporaryPrefix.size(),
                                                     name.size() - temporaryPrefix.size() - temporarySuffix.size());
    return !middle.isEmpty() && middle.size() <= hexDigits
        && std::all_of(middle.begin(), middle.end(), [](QChar c) { return QStringLiteral("0123456789abcdef").contains(c); });
}

std::optional<PlatformError> createFolder(const QString& path)
{
    const QString lead = QStringLiteral("Couldn’t create the folder");
    const QString target = FilePaths::standardized(path);
    if (target.isEmpty() || native(target).isEmpty())
        return FileErrors::make(EINVAL, lead, path);
    if (FilePaths::isDirectory(target))
        return std::nullopt;
    const QString parent = FilePaths::parentFolder(target);
    if (parent != target && !FilePaths::isDirectory(parent)) {
        if (auto error = createFolder(parent))
            return error;
    }
    if (::mkdir(native(target).constData(), 0777) == 0)
        return std::nullopt;
    const int error = errno;
    if (error == EEXIST && FilePaths::isDirectory(target))
        return std::nullopt; // made by someone else meanwhile
    return FileErrors::make(error, lead, path);
}

std::optional<PlatformError> replaceFileAtomically(const QString& path, const QByteArray& bytes, int mode)
{
    const QString lead = QStringLiteral("Couldn’t save");
    const QByteArray target = native(path);
    if (target.isEmpty())
        return FileErrors::make(EINVAL, lead, path);
    QString temporary;
    int error = writeTemporary(FilePaths::parentFolder(path), 0600, [&](int fd) {
        if (const int failed = writeAll(fd, bytes.constData(), bytes.size()))
            return failed;
        return ::fchmod(fd, mode_t(mode) & 07777) == 0 ? 0 : errno;
    }, temporary);
    if (!error) {
        if (::rename(native(temporary).constData(), target.constData()) == 0) {
            TemporaryRecord::unlist(native(temporary));
        } else {
            error = errno;
            removeTemporary(temporary);
        }
    }
    if (error)
        return FileErrors::make(error, lead, path);
    syncFolder(FilePaths::parentFolder(path));
    return std::nullopt;
}

}
