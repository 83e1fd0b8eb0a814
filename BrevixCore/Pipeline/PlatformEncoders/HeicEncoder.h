#pragma once
// The platform HEIC encoder: libheif with its x265 plugin, 8 bits per channel, alpha only when
// some pixel is see-through, the colour profile when the picture is not sRGB (the sRGB colour
// description otherwise), and the output metadata as EXIF and XMP items. Safe from any thread.

#include "BrevixCore/Settings/EncoderEffort.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace HeicEncoder {
// The longest side a HEIC file of ours may have: the system's HEIF reader (libheif, as heif-info
// and heif-convert run it) refuses a picture of 32768 px or more on a side under its default
// security limits, so a larger file would open nowhere else.
constexpr int maximumSide = 32767;

struct Options {
    double quality = 0.4; // the platform quality 0...1
    // x265's preset: "faster", "medium" or "slow" for fast, balanced and thorough.
    EncoderEffort effort = EncoderEffort::balanced;
    // An x265 quality (1...100) to encode at instead of the one mapped from `quality`; 0 maps.
    // For measuring the mapping itself (bench/).
    int fixedX265Quality = 0;
};

// libheif's x265 quality (1...100) for a platform quality, through the setting it was mapped from
// (Codec::settingForImageIOQuality) and a table measured against jpegli's JPEG at that setting.
// Rises with the setting.
int x265Quality(double quality);

QString x265Preset(EncoderEffort effort);

// The HEIC file, or empty bytes when the picture is null or longer than maximumSide on a side,
// no HEVC encoder is available or libheif fails.
QByteArray encode(const Picture& picture, const Options& options, const QVariantMap& metadata);
}
