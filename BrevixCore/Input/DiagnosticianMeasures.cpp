/*
 * Takes the measurements behind the advice at three levels of cost: the file name alone, a small
 * decoded picture, or the first bytes of the file. The two pixel measures share one Thumbnail,
 * which decodes on first use and remembers the outcome. A failed measurement yields false, none or
 * 0, so the rule that asked simply finds nothing.
 */
#include "BrevixCore/Input/Diagnostician.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Types/UniformType.h"

#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr qint64 kMetadataScanBytes = 4194304;

// At most `count` bytes from the start of a regular file; none when it cannot be opened or read.
std::optional<QByteArray> fileHead(const QString& path, qint64 count)
{
    UniqueFd fd;
    if (FilePaths::openRegularFile(path, fd) != 0)
        return std::nullopt;
    QByteArray data(count, Qt::Uninitialized);
    qint64 done = 0;
    // One read may return fewer bytes than asked, so it repeats until the buffer is full or the
    // file ends. The buffer starts uninitialised; the truncate below drops the part never filled.
    while (done < count) {
        const ssize_t got = ::read(fd.get(), data.data() + done, size_t(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

}

// Judged by the extension alone, without opening the file; an extension of unknown type is not
// RAW.
bool Diagnostician::isCameraRaw(const QString& path)
{
    const QString extension = FilePaths::splitName(FilePaths::lastComponent(path)).extension.toLower();
    const std::optional<QString> type = UniformType::fromFilenameExtension(extension);
    return type && UniformType::conforms(*type, UniformType::cameraRaw);
}

bool Diagnostician::isPNGType(const QString& typeIdentifier)
{
    return typeIdentifier == UniformType::png;
}

const std::optional<Picture>& Diagnostician::Thumbnail::picture() const
{
    // The outer optional records that decoding was tried, the inner one whether it worked. It is
    // set before the attempt, so a failure is not retried. No lock guards it: keep one Thumbnail
    // to one thread.
    if (!m_picture) {
        m_picture.emplace();
        if (const std::optional<Picture> decoded = m_source.decode({m_maxPixelSize, false})) {
            const std::optional<Picture> small
                = decoded->iccProfile.isEmpty() ? std::optional(decoded->to8Bit()) : ColourProfiles::toSRGB(*decoded);
            if (small)
                *m_picture = small->premultipliedCopy();
        }
    }
    return *m_picture;
}

bool Diagnostician::hasTransparentPixels(const Thumbnail& thumbnail)
{
    // Tested before picture() so that sources without alpha are never decoded for this.
    if (!thumbnail.source().hasAlpha())
        return false;
    const std::optional<Picture>& picture = thumbnail.picture();
    if (!picture)
        return false;
    for (int y = 0; y < picture->height; ++y) {
        const uchar* row = picture->row(y);
        for (int x = 0; x < picture->width; ++x) {
            if (row[4 * x + 3] < 255)
                return true;
        }
    }
    return false;
}

std::optional<int> Diagnostician::distinctColours(const Thumbnail& thumbnail)
{
    const std::optional<Picture>& picture = thumbnail.picture();
    if (!picture)
        return std::nullopt;
    QSet<quint32> seen;
    for (int y = 0; y < picture->height; ++y) {
        const uchar* row = picture->row(y);
        for (int x = 0; x < picture->width; ++x) {
            const uchar* p = row + 4 * x;
            // Alpha is left out of the key. As the values are premultiplied, fully transparent
            // pixels all become black and count as one colour.
            seen.insert(quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2]);
            if (seen.size() >= 4097)
                return int(seen.size());
        }
    }
    return int(seen.size());
}

qint64 Diagnostician::jpegMetadataBytes(const QString& path, qint64 fileSize)
{
    const std::optional<QByteArray> head = fileHead(path, kMetadataScanBytes);
    if (!head || head->size() <= 4 || uchar(head->at(0)) != 0xFF || uchar(head->at(1)) != 0xD8)
        return 0;
    const QByteArray& bytes = *head;
    qint64 total = 0;
    qsizetype at = 2;
    while (at + 3 < bytes.size()) {
        if (uchar(bytes[at]) != 0xFF)
            break;
        const uchar marker = uchar(bytes[at + 1]);
        if (marker >= 0xD0 && marker <= 0xD9) {
            at += 2;
            continue;
        }
        if (marker == 0xDA)
            break;
        // The length is big-endian and includes its own two bytes but not the marker. Bytes 01 00
        // mean 256: the total grows by 256 and the position by 258.
        const qsizetype length = qsizetype(uchar(bytes[at + 2])) << 8 | uchar(bytes[at + 3]);
        if (length < 2)
            break;
        if (marker >= 0xE0 && marker <= 0xEF)
            total += length;
        at += length + 2;
    }
    // A declared length may run past the end of the file: 60000 in a 50000-byte file is reported
    // as 50000.
    return qMin(total, fileSize);
}
