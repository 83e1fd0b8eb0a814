#include "Platform/ImageIO/SourceBytes.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Process/FaultPoints.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReadFile
{
    QString path;
    struct stat info {};
    std::shared_ptr<const SourceBytes> bytes;

    bool isSameAs(const QString& otherPath, const struct stat& other) const
    {
        return path == otherPath && info.st_dev == other.st_dev && info.st_ino == other.st_ino
            && info.st_size == other.st_size && info.st_mtim.tv_sec == other.st_mtim.tv_sec
            && info.st_mtim.tv_nsec == other.st_mtim.tv_nsec && info.st_ctim.tv_sec == other.st_ctim.tv_sec
            && info.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
    }
};

// The reuse scopes of this thread: how deep they nest, and the last file read inside them. One
// file is enough for the questions asked of one picture, and holds no more memory than that.
struct Reuse
{
    int depth = 0;
    std::optional<ReadFile> last;
};

thread_local Reuse reuse;

// Read in pieces of this size, each made present just before it is read into, so that it is
// still in the cache when the kernel copies the file's bytes into it.
constexpr qint64 pieceBytes = 256 << 10;
constexpr quintptr pageBytes = 4096;

// Writes one byte of every page of [from, from + count). A page that read() finds missing is
// faulted in from inside the kernel, and such a fault takes the lock of the process's whole
// address space, page by page: with many pictures opening their files at once, each waited there
// behind the others' mapping changes (new heaps, thread stacks), up to 0.4 s of the first
// workers' time in a batch of 28 large pictures on 15 cores. A page faulted in from here takes
// only its own mapping's lock. A page already present costs one store.
void makePresent(char* from, qint64 count)
{
    if (count <= 0)
        return;
    volatile char* const first = from;
    first[0] = 0;
    const quintptr start = reinterpret_cast<quintptr>(from);
    const quintptr end = start + quintptr(count);
    for (quintptr page = (start | (pageBytes - 1)) + 1; page < end; page += pageBytes)
        *reinterpret_cast<volatile char*>(page) = 0;
}

} // namespace

SourceBytes::ReuseScope::ReuseScope()
{
    ++reuse.depth;
}

SourceBytes::ReuseScope::~ReuseScope()
{
    if (--reuse.depth == 0)
        reuse.last.reset();
}

bool SourceBytes::ReuseScope::active()
{
    return reuse.depth > 0;
}

std::shared_ptr<const SourceBytes> SourceBytes::openFile(const QString& path, OpenError* error)
{
    return read(path, -1, error);
}

std::shared_ptr<const SourceBytes> SourceBytes::openFileHead(const QString& path, qint64 count)
{
    return count > 0 ? read(path, count, nullptr) : nullptr;
}

// The file whole (limit < 0), or its first `limit` bytes.
std::shared_ptr<const SourceBytes> SourceBytes::read(const QString& path, qint64 limit, OpenError* error)
{
    const bool whole = limit < 0;
    auto fail = [&](OpenError reason) {
        if (error)
            *error = reason;
        return std::shared_ptr<const SourceBytes>();
    };
    UniqueFd opened;
    if (const int failure = FilePaths::openRegularFile(path, opened)) {
        if (failure == FileErrors::notRegularFile)
            return fail(OpenError::notRegularFile);
        return fail(failure == ENOENT || failure == ENOTDIR ? OpenError::missing : OpenError::unreadable);
    }
    const int fd = opened.get();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(OpenError::unreadable);
    if (info.st_size <= 0)
        return fail(OpenError::empty);
    if (info.st_size > ImageLimits::kMaxSourceBytes)
        return fail(OpenError::tooLarge);
    const qint64 size = whole ? qint64(info.st_size) : std::min(qint64(info.st_size), limit);
    if (whole && reuse.depth > 0 && reuse.last && reuse.last->isSameAs(path, info)) {
        if (error)
            *error = OpenError::none;
        return reuse.last->bytes;
    }
    // Read, not mapped: a file that another program truncates while we decode must not turn into a
    // SIGBUS in the middle of a decoder. Only the size read above is read: a file that another
    // program is still writing is taken as it stood, and every question asked of the source (is it
    // cut short, what does it hold) is answered from these same bytes. A test grows the file here.
    FaultPoints::at("source.sized");
    QByteArray data(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 piece = std::min(pieceBytes, size - done);
        makePresent(data.data() + done, piece);
        const ssize_t got = ::read(fd, data.data() + done, size_t(piece));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    if (done == 0)
        return fail(OpenError::unreadable);
    data.truncate(done);
    std::shared_ptr<SourceBytes> bytes(new SourceBytes);
    bytes->m_owned = std::move(data);
    bytes->m_data = reinterpret_cast<const uchar*>(bytes->m_owned.constData());
    bytes->m_size = done;
    if (error)
        *error = OpenError::none;
    if (whole && reuse.depth > 0)
        reuse.last = ReadFile{path, info, bytes};
    return bytes;
}

std::shared_ptr<const SourceBytes> SourceBytes::fromData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > ImageLimits::kMaxSourceBytes)
        return {};
    std::shared_ptr<SourceBytes> bytes(new SourceBytes);
    bytes->m_owned = data;
    bytes->m_data = reinterpret_cast<const uchar*>(bytes->m_owned.constData());
    bytes->m_size = data.size();
    return bytes;
}

SourceBytes::~SourceBytes() = default;
