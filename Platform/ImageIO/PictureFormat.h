#pragma once
// The picture formats our decoders read, recognised by their leading bytes (never by a file's
// name), with the uniform type identifiers the rest of the system speaks of them by.

#include <QByteArrayView>
#include <QString>

enum class PictureFormat {
    unknown,
    jpeg,
    png,
    gif,
    tiff,
    bmp,
    webp,
    avif,
    heic,   // HEIF with an HEVC picture
    heif,   // any other HEIF
    jxl,
    raw,    // camera RAW; the identifier names the maker's format
};

namespace PictureFormats {
// The format that the leading bytes announce. TIFF-based camera RAW files sniff as tiff here; the
// caller tells them apart with rawTypeIdentifier().
PictureFormat sniff(QByteArrayView head);
// "public.jpeg", "public.png", "com.compuserve.gif", "public.tiff", "com.microsoft.bmp",
// "org.webmproject.webp", "public.avif", "public.heic", "public.heif", "public.jxl"; raw formats
// use rawTypeIdentifier(); unknown gives "".
QString typeIdentifier(PictureFormat format);
// The type identifier of a camera RAW file recognised by its leading bytes ("com.canon.cr2-raw-image",
// "com.adobe.raw-image" for DNG, ...), or "" when the bytes are no RAW format we know.
QString rawTypeIdentifier(QByteArrayView head);
}
