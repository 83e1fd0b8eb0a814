#pragma once
// The platform JPEG encoder: libjpeg-turbo with optimised Huffman tables, optionally progressive,
// with the chroma subsampling asked for, the colour profile (APP2) when the picture is not sRGB,
// and the output metadata as EXIF (APP1), XMP (APP1) and IPTC (APP13). Safe from any thread.

#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QVariantMap>

namespace JpegEncoder {
struct Options {
    double quality = 0.4; // the platform quality 0...1 (Codec::imageIOQuality of the setting)
    bool progressive = true;
    ChromaSubsampling chroma = ChromaSubsampling::automatic;
};

// libjpeg's 1...100 scale for a platform quality: the setting it was mapped from, × 100
// (Codec::settingForImageIOQuality), so a setting of 0.6 (platform 0.4) encodes at libjpeg's 60.
int libjpegQuality(double quality);
// Horizontal and vertical luma sampling factors for a chroma choice; automatic keeps full chroma
// at platform quality 0.9 and above and halves it both ways below.
std::pair<int, int> samplingFactors(ChromaSubsampling chroma, double quality);

// The JPEG file, or empty bytes when the picture is null or libjpeg fails. A see-through picture
// is flattened onto white (JPEG has no alpha); 16-bit pictures are rounded to 8 bits.
QByteArray encode(const Picture& picture, const Options& options, const QVariantMap& metadata);
}
