#pragma once
// The platform JPEG encoder: libjpeg-turbo with optimised Huffman tables, optionally progressive,
// with the chroma subsampling asked for, the colour profile (APP2) when the picture is not sRGB,
// and the output metadata as EXIF (APP1), XMP (APP1) and IPTC (APP13). Safe from any thread.

#include "BrevixCore/Pipeline/PlatformEncoders/QuantTables.h"
#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QVariantMap>

#include <cstddef>
#include <optional>

class ByteFeed;
class RowFeed;
struct JpegCoefficients;

namespace JpegEncoder {
struct Options {
    double quality = 0.4; // the platform quality 0...1 (Codec::imageIOQuality of the setting)
    bool progressive = true;
    ChromaSubsampling chroma = ChromaSubsampling::automatic;
    // A libjpeg quality (1...100) to encode at instead of the one mapped from `quality`; 0 maps.
    // For measuring the mapping itself (bench/); `quality` still picks the automatic chroma.
    int fixedLibjpegQuality = 0;
    // The base quantisation tables, scaled by the libjpeg quality; none: the encoder's own choice
    // for the picture (QuantTables::forPicture). A set named here is for measuring (bench/).
    std::optional<QuantTables::Set> tables{};
    // Whether the picture has see-through pixels, and whether it is grey, when the caller has
    // already asked; none: the encoder looks.
    std::optional<bool> transparent{};
    std::optional<bool> grey{};
    // The picture's rows as they are decoded: each row is waited for before it is read, and the
    // encode fails when the feed does. Both questions above must then be answered.
    const RowFeed* rows = nullptr;
    // Where to keep the coefficients of the block rows under coefficients->wanted, as the file
    // holds them (for a decode of those rows that need not read the file's data), copied out once
    // every row is in and before the scans are written, and told there (JpegCoefficients::told).
    // Left without components when they cannot be had, or the encode fails before they are told.
    // The file is the same either way.
    JpegCoefficients* coefficients = nullptr;
    // The progressive scans written by libjpeg's own jpeg_finish_compress instead of by
    // ProgressiveScans (the same bytes, in two walks of the coefficients per scan instead of one):
    // for comparing the two (tests, bench/).
    bool libraryScans = false;
    // The most symbols of one scan that writer keeps before it walks the scan twice (0: its own
    // bound, ProgressiveScans::kMostKeptEntries): small ones for tests of the second walk.
    std::size_t mostScanEntries = 0;
};

// libjpeg's 1...100 scale for a platform quality, through the setting it was mapped from
// (Codec::settingForImageIOQuality) and a table measured against jpegli at the same setting by
// SSIMULACRA2, so that both candidates look alike: a setting of 0.6 (platform 0.4) encodes at
// libjpeg's 70, 0.75 at 78, 0.9 at 92, 1.0 at 99. Rises with the setting.
int libjpegQuality(double quality);
// Horizontal and vertical luma sampling factors for a chroma choice; automatic keeps full chroma
// at platform quality 0.9 and above and halves it both ways below.
std::pair<int, int> samplingFactors(ChromaSubsampling chroma, double quality);

// The JPEG file, or empty bytes when the picture is null or libjpeg fails. A see-through picture
// is flattened onto white (JPEG has no alpha); 16-bit pictures are rounded to 8 bits.
// With a feed, the file's bytes are also appended to it as libjpeg writes them, and the feed is
// finished with the file or failed when there is none.
QByteArray encode(const Picture& picture, const Options& options, const QVariantMap& metadata, ByteFeed* feed = nullptr);
}
