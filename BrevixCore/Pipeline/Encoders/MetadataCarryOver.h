#pragma once
// Metadata that outputs carry over from their source where the platform writers do not write it
// themselves: the EXIF payload that WebP and JPEG XL files embed, and the HDR gain map that a
// JPEG or HEIC output keeps. Pure functions; nothing is kept between calls.

#include "BrevixCore/Settings/CompressionSettings.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QVariantMap>

#include <optional>

struct MetadataCarryOver {
    // The EXIF payload of an output-metadata dictionary (ImageProperties.h; normally the filtered
    // properties of the pipeline): the TIFF structure that a JPEG's APP1 segment carries after its
    // "Exif\0\0" header. None for an empty dictionary or one with no field EXIF can hold (IPTC alone,
    // say). The property writer decides which fields become EXIF (see ExifWriter.h).
    static std::optional<QByteArray> exifPayloadFrom(const QVariantMap& metadata);

    // The EXIF payload of a JPEG file: the bytes after "Exif\0\0" of the first APP1 segment that
    // starts so, searched segment by segment from offset 2 up to the start of scan. None when there
    // is none, or when a segment header is malformed or runs past the end. Never reads out of bounds.
    static std::optional<QByteArray> exifPayloadInJPEG(const QByteArray& jpeg);

    // The gain-map information that a JPEG or HEIC output carries over from its source, or none.
    // It travels only when the format is jpeg or heic, the source's picture 0 has integer pixel
    // dimensions equal to the final picture's, and its orientation (when an integer) is 1. Our image
    // sources read no gain maps (Debian 12 ships no library that decodes them), so this answers none
    // for every source today; the checks stay so that a source that does read one is handled right.
    static std::optional<QVariantMap> gainMapInfo(const ImageSource& source, const Picture& picture,
        const CompressionSettings& settings);
    // The same decision over the source's properties and its gain-map dictionary as read.
    static std::optional<QVariantMap> gainMapInfo(const std::optional<QVariantMap>& properties,
        const std::optional<QVariantMap>& gainMap, int pictureWidth, int pictureHeight, OutputFormat format);
};
