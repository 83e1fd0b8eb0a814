#include "BrevixCore/Engine/CodecFileChecks.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/SourceBytes.h"
#include "Platform/Types/UniformType.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Up to count bytes at offset; none when the file cannot be opened or read.
std::optional<QByteArray> readAt(const QString& path, qint64 offset, qint64 count, qint64* fileSize = nullptr)
{
    UniqueFd fd;
    if (FilePaths::openRegularFile(path, fd) != 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return std::nullopt;
    if (fileSize)
        *fileSize = info.st_size;
    if (offset < 0)
        offset = qMax<qint64>(0, info.st_size + offset);
    count = qBound<qint64>(0, count, info.st_size - offset);
    QByteArray data(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd.get(), data.data() + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

QByteArrayView withoutTrailingZeros(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    return bytes.first(end);
}

bool jpegCutShort(const QString& path, QByteArrayView tail)
{
    if (tail.endsWith(QByteArrayView("\xFF\xD9", 2)))
        return false;
    const auto whole = SourceBytes::openFile(path);
    if (!whole)
        return false;
    const auto scan = Codec::jpegScanDataStart(whole->view());
    if (!scan)
        return true;
    return !Codec::lastRange(QByteArrayView("\xFF\xD9", 2), whole->view(), *scan);
}

bool pngCutShort(const QString& path, QByteArrayView tail)
{
    static const QByteArrayView kEnd("IEND\xAE\x42\x60\x82", 8);
    if (tail.endsWith(kEnd))
        return false;
    const auto whole = SourceBytes::openFile(path);
    if (!whole)
        return false;
    return !Codec::lastRange(kEnd, whole->view(), 8);
}

}

const QSet<QString>& Codec::partialDownloadExtensions()
{
    static const QSet<QString> kExtensions { QStringLiteral("part"), QStringLiteral("partial"), QStringLiteral("crdownload"),
        QStringLiteral("download"), QStringLiteral("tmp"), QStringLiteral("temp"), QStringLiteral("opdownload") };
    return kExtensions;
}

bool Codec::isPicture(const QString& path)
{
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (!extension.isEmpty()) {
        if (const auto type = UniformType::fromFilenameExtension(extension))
            return UniformType::conforms(*type, UniformType::image) && !UniformType::conforms(*type, UniformType::svg);
    }
    if (partialDownloadExtensions().contains(extension))
        return false;
    if (info.fileName().startsWith(QLatin1Char('.')))
        return false;
    return probePicture(path);
}

bool Codec::probePicture(const QString& path)
{
    if (!FilePaths::exists(path) || FilePaths::isDirectory(path))
        return false;
    const auto source = ImageSource::open(path);
    if (!source)
        return false;
    const QString type = source->typeIdentifier();
    if (type.isEmpty() || !UniformType::exists(type) || !UniformType::conforms(type, UniformType::image))
        return false;
    return source->count() >= 1;
}

bool Codec::isTruncated(const QString& path)
{
    qint64 size = 0;
    const auto head = readAt(path, 0, 8, &size);
    if (!head || head->size() < 4)
        return false;
    const bool jpeg = head->startsWith("\xFF\xD8");
    const bool png = head->startsWith("\x89PNG");
    if (!jpeg && !png)
        return false;
    if (size <= 8)
        return false;
    const auto tail = fileTail(path, 64);
    if (!tail || tail->size() < 8)
        return false;
    const QByteArrayView trimmed = withoutTrailingZeros(*tail);
    return jpeg ? jpegCutShort(path, trimmed) : pngCutShort(path, trimmed);
}

std::optional<QByteArray> Codec::fileTail(const QString& path, qint64 count)
{
    return readAt(path, -count, count);
}

std::optional<qsizetype> Codec::jpegScanDataStart(QByteArrayView data)
{
    qsizetype c = 2;
    while (data.size() - c >= 4) {
        if (uchar(data[c]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(data[c + 1]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            c += 2;
            continue;
        }
        const qsizetype length = (qsizetype(uchar(data[c + 2])) << 8) | uchar(data[c + 3]);
        if (length < 2)
            return std::nullopt;
        if (marker == 0xDA)
            return qMin(data.size(), c + 2 + length);
        c += 2 + length;
    }
    return std::nullopt;
}

std::optional<std::pair<qsizetype, qsizetype>> Codec::lastRange(QByteArrayView needle, QByteArrayView data, qsizetype lowerBound)
{
    if (needle.size() < 2 || lowerBound >= data.size())
        return std::nullopt;
    for (qsizetype at = data.size() - needle.size(); at >= qMax<qsizetype>(lowerBound, 0); --at)
        if (data.sliced(at, needle.size()) == needle)
            return std::pair { at, at + needle.size() };
    return std::nullopt;
}
