// The lossless JPEG-to-JPEG XL road of JXLCodec: when it applies, and the repack of a whole file.

#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <QFile>
#include <QFileInfo>

// Tests the settings and the format first and reads the source's properties only once those pass.
bool JXLCodec::repackApplies(const CompressionSettings& settings, const ImageSource& source)
{
    const MetadataPolicy& keep = settings.metadata;
    if (settings.format != OutputFormat::jxl || settings.quality < 1 || !keep.copyright || !keep.camera
        || !keep.location || settings.maxLongEdge >= 1 || !settings.keepAspectRatio || settings.targetBytes >= 1
        || (settings.watermark && !settings.watermark->isBlank())
        || settings.colour != ColourHandling::keepOriginalProfile || source.format() != PictureFormat::jpeg)
        return false;
    const std::optional<QVariantMap> properties = source.properties(0);
    const QVariant orientation = properties ? properties->value(ImageProperty::orientation) : QVariant();
    // Missing properties leave the orientation invalid, which counts as upright. A value that does
    // not convert to a number reads as 0 and refuses the repack.
    return !orientation.isValid() || orientation.toLongLong() == 1;
}

std::optional<JXLCodec::Repacked> JXLCodec::repackAsJPEGXL(const QString& path, const ImageSource& source,
    const CompressionSettings& settings)
{
    if (!repackApplies(settings, source))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < 1 || info.size() > ImageLimits::kMaxSourceBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte more than the limit, so a file that grew after the size check above is
    // refused instead of being cut off silently.
    const QByteArray jpeg = file.read(ImageLimits::kMaxSourceBytes + 1);
    if (jpeg.isEmpty() || jpeg.size() > ImageLimits::kMaxSourceBytes)
        return std::nullopt;
    const std::optional<QByteArray> repacked = repack(jpeg, settings.effort, 1);
    // An equal size is refused too: a 500,000-byte JPEG needs a result of 499,999 bytes or less.
    if (!repacked || repacked->size() >= jpeg.size())
        return std::nullopt;
    const std::optional<Probe> header = probe(*repacked);
    // Compared in 64 bits before the narrowing to int below, so an oversized header value cannot
    // wrap into a plausible side.
    if (!header || header->width < 1 || header->height < 1 || header->width > quint64(ImageLimits::kMaxSide)
        || header->height > quint64(ImageLimits::kMaxSide))
        return std::nullopt;
    return Repacked { *repacked, int(header->width), int(header->height) };
}
