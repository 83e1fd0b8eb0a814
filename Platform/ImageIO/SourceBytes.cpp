#include "Platform/ImageIO/SourceBytes.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<const SourceBytes> SourceBytes::openFile(const QString& path, OpenError* error)
{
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
    const qint64 size = info.st_size;
    if (size <= 0)
        return fail(OpenError::empty);
    if (size > ImageLimits::kMaxSourceBytes)
        return fail(OpenError::tooLarge);
    // Read, not mapped: a file that another program truncates while we decode must not turn into a
    // SIGBUS in the middle of a decoder.
    QByteArray data(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data.data() + done, size_t(size - done));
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
