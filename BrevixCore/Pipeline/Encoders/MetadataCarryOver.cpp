/*
 * Obtains EXIF payloads and decides whether a gain map may pass to the output. A payload is either
 * built from a property dictionary by ExifWriter or cut out of a JPEG by walking its segments. For
 * gain maps, one overload fetches the source's properties and the other holds all the tests.
 */
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"

#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <cstring>

namespace {

// Converts nothing but these integer types: a width stored as 4000.0 or as text gives none.
std::optional<qint64> integer(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

}

std::optional<QByteArray> MetadataCarryOver::exifPayloadFrom(const QVariantMap& metadata)
{
    if (metadata.isEmpty())
        return std::nullopt;
    QByteArray tiff = ExifWriter::tiffStructure(metadata);
    if (tiff.isEmpty())
        return std::nullopt;
    return tiff;
}

std::optional<QByteArray> MetadataCarryOver::exifPayloadInJPEG(const QByteArray& jpeg)
{
    const auto* data = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    // Skips the two-byte start-of-image marker without checking it. The loop condition keeps the
    // marker and length bytes readable.
    qsizetype p = 2;
    while (p + 4 <= size) {
        if (data[p] != 0xFF)
            return std::nullopt;
        const uchar marker = data[p + 1];
        if (marker == 0xDA)
            return std::nullopt;
        // Big-endian, and it counts its own two bytes: 0x01 0x10 is 272, so the segment ends at p
        // + 274.
        const qsizetype length = (qsizetype(data[p + 2]) << 8) | data[p + 3];
        const qsizetype end = p + 2 + length;
        // A length below 2 is refused, which also makes p advance by at least 4 each round, so the
        // loop ends.
        if (end > size || end < p + 4)
            return std::nullopt;
        const qsizetype payload = p + 4;
        // The size test comes first to keep memcmp in bounds. A header with nothing after it is
        // passed over and the search goes on.
        if (marker == 0xE1 && end - payload > 6 && std::memcmp(data + payload, "Exif\0\0", 6) == 0)
            return jpeg.mid(p + 10, end - (p + 10));
        p = end;
    }
    return std::nullopt;
}

std::optional<QVariantMap> MetadataCarryOver::gainMapInfo(const ImageSource& source, const Picture& picture,
    const CompressionSettings& settings)
{
    // No decoder of ours reads a gain map, so there is never one to hand on.
    return gainMapInfo(source.properties(0), std::nullopt, picture.width, picture.height, settings.format);
}

std::optional<QVariantMap> MetadataCarryOver::gainMapInfo(const std::optional<QVariantMap>& properties,
    const std::optional<QVariantMap>& gainMap, int pictureWidth, int pictureHeight, OutputFormat format)
{
    if (format != OutputFormat::jpeg && format != OutputFormat::heic)
        return std::nullopt;
    if (!properties)
        return std::nullopt;
    const auto width = integer(properties->value(ImageProperty::pixelWidth));
    const auto height = integer(properties->value(ImageProperty::pixelHeight));
    if (!width || !height || *width != pictureWidth || *height != pictureHeight)
        return std::nullopt;
    // An absent or non-integer orientation does not block the gain map, unlike an absent size
    // above.
    if (const auto orientation = integer(properties->value(ImageProperty::orientation)); orientation && *orientation != 1)
        return std::nullopt;
    return gainMap;
}
