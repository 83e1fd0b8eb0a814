#pragma once
// Builds the property dictionary (ImageProperties.h) of a picture from what its decoder found and
// from its metadata, read through Exiv2: EXIF (TIFF, Exif and GPS fields), IPTC and XMP. XMP only
// fills gaps: the creator, rights, description and keywords of a file that has no EXIF or IPTC
// fields for them.

#include "Platform/ImageIO/Decoders/Decoder.h"

#include <QVariantMap>

namespace PropertyReader {
// bytes: the whole file, read by Exiv2 when info.metadataFromFile is set; otherwise the blocks in
// info.metadata are parsed. Never fails: unreadable metadata gives only the decoder's fields.
// The orientation in the result is info.orientation (see ImageProperties.h), after
// effectiveOrientation() has been applied by the caller.
QVariantMap read(QByteArrayView bytes, const SourceInfo& info);
// The EXIF orientation stored in the metadata (1...8), or 0 when there is none.
int exifOrientation(QByteArrayView bytes, const SourceInfo& info);
// An EXIF block with any "Exif\0\0" or 4-byte offset prefix removed, starting at its TIFF header;
// empty when no TIFF header is found near the start.
QByteArray tiffStructure(const QByteArray& exif);
}
