/*
 * Tells a picture's format from its first bytes alone and maps formats to uniform type identifier
 * strings. The sniffer tries fixed signatures first, then the maker's marks of RAW files, then
 * plain TIFF, and leaves the brands of an ISO media header for last. The order matters, since some
 * RAW files also match a more general signature. Nothing is kept between calls, and a head too
 * short for a signature simply does not match it.
 */
#include "Platform/ImageIO/PictureFormat.h"

#include <cstring>

namespace {

// The length is passed because several signatures hold zero bytes, where a string comparison would
// stop early. The size test comes first, so memcmp stays inside `head`.
bool startsWith(QByteArrayView head, const char* magic, qsizetype length, qsizetype at = 0)
{
    return head.size() >= at + length && std::memcmp(head.data() + at, magic, size_t(length)) == 0;
}

// ISO base media file: 'ftyp' at 4, the major brand at 8 and compatible brands after it.
PictureFormat sniffFtyp(QByteArrayView head)
{
    if (!startsWith(head, "ftyp", 4, 4) || head.size() < 16)
        return PictureFormat::unknown;
    // Big-endian size of the box. Without the uchar casts a byte of 0x80 or more could sign-extend
    // over the higher ones.
    const quint32 boxSize = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16)
        | (quint32(uchar(head[2])) << 8) | quint32(uchar(head[3]));
    // A declared size below 16, such as 0 or 1, counts as 16, which leaves no compatible brands to
    // read. With size 28 and 24 bytes at hand, `end` is 24 and the brands at 16 and 20 are read.
    const qsizetype end = qMin<qsizetype>(head.size(), qMax<quint32>(16, boxSize));
    auto hasBrand = [&](const char* brand) {
        if (startsWith(head, brand, 4, 8))
            return true;
        // Starts at 16 because bytes 12 to 15 hold the minor version, not a brand.
        for (qsizetype at = 16; at + 4 <= end; at += 4)
            if (startsWith(head, brand, 4, at))
                return true;
        return false;
    };
    // Major brand first: an AVIF that also lists 'mif1' is AVIF.
    if (startsWith(head, "avif", 4, 8) || startsWith(head, "avis", 4, 8))
        return PictureFormat::avif;
    if (startsWith(head, "heic", 4, 8) || startsWith(head, "heix", 4, 8) || startsWith(head, "heim", 4, 8)
        || startsWith(head, "heis", 4, 8) || startsWith(head, "hevc", 4, 8) || startsWith(head, "hevx", 4, 8))
        return PictureFormat::heic;
    if (startsWith(head, "crx ", 4, 8))
        return PictureFormat::raw;
    if (hasBrand("avif") || hasBrand("avis"))
        return PictureFormat::avif;
    if (hasBrand("heic") || hasBrand("heix"))
        return PictureFormat::heic;
    // The generic brands come last: a 'mif1' file that also lists 'heic' has already been returned
    // as HEIC.
    if (hasBrand("mif1") || hasBrand("msf1"))
        return PictureFormat::heif;
    return PictureFormat::unknown;
}

}

PictureFormat PictureFormats::sniff(QByteArrayView head)
{
    if (startsWith(head, "\xFF\xD8\xFF", 3))
        return PictureFormat::jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return PictureFormat::png;
    if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return PictureFormat::gif;
    if (startsWith(head, "RIFF", 4) && startsWith(head, "WEBP", 4, 8))
        return PictureFormat::webp;
    if (startsWith(head, "\xFF\x0A", 2) || startsWith(head, "\0\0\0\x0CJXL \r\n\x87\n", 12))
        return PictureFormat::jxl;
    // Must precede the TIFF test: a CR2 file also begins with "II*\0" and would be taken for a
    // TIFF.
    if (!rawTypeIdentifier(head).isEmpty())
        return PictureFormat::raw;
    if (startsWith(head, "II*\0", 4) || startsWith(head, "MM\0*", 4) || startsWith(head, "II+\0", 4) || startsWith(head, "MM\0+", 4))
        return PictureFormat::tiff;
    // Two letters match easily by chance, so 18 bytes are required too.
    if (startsWith(head, "BM", 2) && head.size() >= 18)
        return PictureFormat::bmp;
    return sniffFtyp(head);
}

QString PictureFormats::typeIdentifier(PictureFormat format)
{
    switch (format) {
    case PictureFormat::jpeg: return QStringLiteral("public.jpeg");
    case PictureFormat::png: return QStringLiteral("public.png");
    case PictureFormat::gif: return QStringLiteral("com.compuserve.gif");
    case PictureFormat::tiff: return QStringLiteral("public.tiff");
    case PictureFormat::bmp: return QStringLiteral("com.microsoft.bmp");
    case PictureFormat::webp: return QStringLiteral("org.webmproject.webp");
    case PictureFormat::avif: return QStringLiteral("public.avif");
    case PictureFormat::heic: return QStringLiteral("public.heic");
    case PictureFormat::heif: return QStringLiteral("public.heif");
    case PictureFormat::jxl: return QStringLiteral("public.jxl");
    case PictureFormat::raw: return QStringLiteral("public.camera-raw-image");
    // Falls out of the switch to the null string.
    case PictureFormat::unknown: break;
    }
    return {};
}

QString PictureFormats::rawTypeIdentifier(QByteArrayView head)
{
    // TIFF-based RAW formats carry a maker's mark right after the TIFF header or in a fixed place.
    if (startsWith(head, "II*\0", 4) && startsWith(head, "CR\x02", 3, 8))
        return QStringLiteral("com.canon.cr2-raw-image");
    if (startsWith(head, "IIRO", 4) || startsWith(head, "IIRS", 4) || startsWith(head, "MMOR", 4))
        return QStringLiteral("com.olympus.or-raw-image");
    if (startsWith(head, "IIU\0", 4))
        return QStringLiteral("com.panasonic.rw2-raw-image");
    if (startsWith(head, "FUJIFILMCCD-RAW", 15))
        return QStringLiteral("com.fuji.raw-image");
    if (startsWith(head, "ftypcrx ", 8, 4))
        return QStringLiteral("com.canon.cr3-raw-image");
    return {};
}
