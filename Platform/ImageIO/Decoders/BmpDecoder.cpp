// BMP: the header is read here; the pixels come from Qt's built-in BMP reader, which covers the
// palette, RLE and bit-field variants and refuses buffers beyond its allocation limit.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

qint32 little32(const uchar* p) { return qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24)); }
quint16 little16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }

// Walks an RLE8 (bits 8) or RLE4 (bits 4) stream from `at`: true when it ends with its
// end-of-bitmap code inside the file.
bool rleEnds(const uchar* data, qsizetype size, qsizetype at, int bits)
{
    while (at + 2 <= size) {
        const int count = data[at];
        const int value = data[at + 1];
        at += 2;
        if (count != 0)
            continue; // an encoded run
        if (value == 1)
            return true; // end of bitmap
        if (value == 0)
            continue; // end of line
        if (value == 2) {
            at += 2; // a move
            continue;
        }
        const qsizetype literal = bits == 8 ? value : (value + 1) / 2;
        at += literal + (literal & 1); // padded to a whole word
    }
    return false;
}

}

bool Decoders::bmpCutShort(QByteArrayView bytes)
{
    // The header states its own length: a file that stops inside it was cut there.
    if (bytes.size() >= 18 && bytes.startsWith("BM")) {
        const qint64 headerSize = little32(reinterpret_cast<const uchar*>(bytes.data()) + 14);
        if (headerSize >= 12 && headerSize <= 1024 && 14 + headerSize > bytes.size())
            return true;
    }
    const auto info = probeBmp(bytes);
    if (!info)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 pixelsAt = quint32(little32(data + 10));
    const qint32 headerSize = little32(data + 14);
    const int bitCount = headerSize == 12 ? little16(data + 24) : little16(data + 28);
    const quint32 compression = headerSize == 12 ? 0 : quint32(little32(data + 30));
    if (pixelsAt >= bytes.size())
        return true;
    switch (compression) {
    case 0: // plain rows
    case 3: // bit fields
    case 6: { // alpha bit fields
        const qint64 rowBytes = (qint64(info->width) * bitCount + 31) / 32 * 4;
        return bytes.size() < pixelsAt + rowBytes * info->height;
    }
    case 1: return !rleEnds(data, bytes.size(), pixelsAt, 8);
    case 2: return !rleEnds(data, bytes.size(), pixelsAt, 4);
    default: return false; // an embedded JPEG or PNG: its own decoder judges it
    }
}

std::optional<SourceInfo> Decoders::probeBmp(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    if (bytes.size() < 30)
        return std::nullopt;
    const qint32 headerSize = little32(data + 14);
    if (headerSize < 12 || 14 + qint64(headerSize) > bytes.size())
        return std::nullopt;
    SourceInfo info;
    quint16 bitCount = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        info.width = little16(data + 18);
        info.height = little16(data + 20);
        bitCount = little16(data + 24);
    } else {
        if (bytes.size() < 34)
            return std::nullopt;
        const qint32 width = little32(data + 18);
        const qint32 height = little32(data + 22);
        if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
            return std::nullopt;
        info.width = width;
        info.height = height < 0 ? -height : height;
        bitCount = little16(data + 28);
        compression = quint32(little32(data + 30));
        // An alpha mask in a V3+ header, or 32-bit pixels described by V4/V5 masks.
        if (bitCount == 32 && headerSize >= 56 && bytes.size() >= 14 + 56)
            info.hasAlpha = little32(data + 14 + 52) != 0;
    }
    if (bitCount == 0 || bitCount > 32 || compression > 6)
        return std::nullopt;
    info.bitDepth = 8;
    return info;
}

std::optional<Picture> Decoders::decodeBmp(QByteArrayView bytes, const SourceInfo& info, int)
{
    // The reader would make up every missing row, black: a half-written file is no picture.
    if (!ImageLimits::fits(info.width, info.height) || bmpCutShort(bytes))
        return std::nullopt;
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    Picture picture = Picture::fromQImage(image.convertToFormat(QImage::Format_RGBA8888));
    if (picture.isNull())
        return std::nullopt;
    picture.iccProfile.clear();
    return picture;
}
