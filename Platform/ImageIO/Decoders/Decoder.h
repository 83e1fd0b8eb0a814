#pragma once
// What every format decoder offers: a cheap look at the headers (size, frames, depth, alpha, colour
// profile, metadata blocks) and a decode of the first picture to RGBA.
//
// A decoder never trusts what it reads: sizes are checked against ImageLimits before anything is
// allocated, every library error ends in "no picture", and nothing is written to stderr. Two
// failures are told apart, because the user can do something about them: a library that runs out
// of memory ends the decode with std::bad_alloc, and picture data that turns out to be missing
// where the file's structure could not show it ends it with Decoders::DamagedData.

#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/PictureFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <exception>
#include <optional>
#include <utility>

// Metadata as stored in the file, for the property reader.
class ByteFeed;
class RowFeed;
struct JpegCoefficients;

struct MetadataBlocks {
    QByteArray exif;   // a TIFF structure ("II*\0" / "MM\0*" ...), without any "Exif\0\0" prefix
    QByteArray xmp;    // the XMP packet text
    QByteArray iptc;   // IPTC-IIM records
    bool operator==(const MetadataBlocks&) const = default;
};

struct SourceInfo {
    int width = 0;          // stored pixels (declared; may be beyond ImageLimits)
    int height = 0;
    int frameCount = 1;     // pictures, frames or pages; at most ImageLimits::kMaxFrameCount
    int bitDepth = 8;       // bits per sample as stored
    bool hasAlpha = false;
    int orientation = 1;    // still to apply to the decoded pixels, EXIF numbering 1...8
    QString colorModel = QStringLiteral("RGB");
    QByteArray iccProfile;  // the file's own profile, whatever its colour space
    std::optional<double> dpiX, dpiY;
    MetadataBlocks metadata;
    // Exiv2 can read the metadata of this format straight from the file's bytes.
    bool metadataFromFile = false;
    QString typeIdentifier; // when it differs from the format's own (camera RAW makers)
};

// minLongEdge: when above 0, the caller will shrink the picture to this long edge, so a decoder may
// deliver anything at least that large (JPEG scales in the DCT, RAW develops at half size). 0 asks
// for the full size.
struct DecoderEntry {
    std::optional<SourceInfo> (*probe)(QByteArrayView bytes);
    std::optional<Picture> (*decode)(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
    // True only when the file's own structure shows it stops before its picture data ends (a
    // writer still at work, a download cut off): its end marker is missing, or the lengths and
    // places it declares run past its last byte.
    bool (*cutShort)(QByteArrayView bytes) = nullptr;
};

namespace Decoders {
// The decoder of a format; its functions are null for PictureFormat::unknown.
DecoderEntry forFormat(PictureFormat format);

// Thrown by a decoder whose picture data is missing or broken beyond what the file's structure
// shows (a camera file whose data decodes to nothing): the file is damaged, not merely unknown.
struct DamagedData : std::exception {
    const char* what() const noexcept override { return "the picture data is damaged"; }
};

std::optional<SourceInfo> probeJpeg(QByteArrayView bytes);
bool jpegCutShort(QByteArrayView bytes);
std::optional<Picture> decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
// The same, its rows said to be done in `rows` as they are written (see RowFeed) when it is decoded
// row by row at full size; other decodes (shrunk ones) say nothing, and the caller says the
// finished picture's rows. The feed is not ended when the decode fails: that is the caller's.
std::optional<Picture> decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge, RowFeed* rows);
// Whether a shrunk decode may run its inverse DCT in bands on spare cores (true unless
// allowJpegBands(false)); for tests and benches, which compare it with the decode row by row.
void allowJpegBands(bool allowed);
// Only the given rows of a JPEG at full size, one picture per range (sorted, apart, inside the
// picture): the rows between them are skipped before the inverse DCT, and decoding stops after
// the last range. The rows are those a full decode gives.
std::optional<QList<Picture>> decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges);
// The same two of a JPEG whose bytes are still being written: each waits for the bytes it needs.
// A feed that fails ends them as a file that could not be read.
std::optional<SourceInfo> probeJpeg(const ByteFeed& bytes);
std::optional<QList<Picture>> decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges);
// The same rows of a file its encoder kept the coefficients of (JpegCoefficients): the file's
// header, tables and frame are read, its data is not. None when the coefficients do not hold every
// block row those rows' decode reads, or their frame, sampling or tables are not this file's. The
// caller hands the coefficients of the encode that made this very file: two files of one size,
// sampling and tables cannot be told apart by their headers.
std::optional<QList<Picture>> decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                             const JpegCoefficients& coefficients);
// The same of a file still being written: only its header is waited for.
std::optional<QList<Picture>> decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                             const JpegCoefficients& coefficients);
// ImageSource::decodeJpegForScreen's picture (see there).
std::optional<QImage> decodeJpegForScreen(QByteArrayView bytes, const SourceInfo& info, int maxLongEdge, int orientation);
std::optional<SourceInfo> probePng(QByteArrayView bytes);
std::optional<Picture> decodePng(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool pngCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeGif(QByteArrayView bytes);
std::optional<Picture> decodeGif(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool gifCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeTiff(QByteArrayView bytes);
std::optional<Picture> decodeTiff(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
// Also true for a camera mosaic whose data is too small to hold the picture it declares.
bool tiffCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeBmp(QByteArrayView bytes);
std::optional<Picture> decodeBmp(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool bmpCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeWebp(QByteArrayView bytes);
std::optional<Picture> decodeWebp(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool webpCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeAvif(QByteArrayView bytes);
std::optional<Picture> decodeAvif(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
// HEIF and AVIF: a box, or the data of an item, past the end.
bool heifCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeHeif(QByteArrayView bytes);
std::optional<Picture> decodeHeif(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
std::optional<SourceInfo> probeJxl(QByteArrayView bytes);
std::optional<Picture> decodeJxl(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool jxlCutShort(QByteArrayView bytes);
std::optional<SourceInfo> probeRaw(QByteArrayView bytes);
std::optional<Picture> decodeRaw(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
bool rawCutShort(QByteArrayView bytes);

// Where a JPEG's scan data begins: just after the header of its first start-of-scan segment.
std::optional<qsizetype> jpegScanDataStart(QByteArrayView data);
// The last occurrence of needle in data at or above lowerBound, as [start, end); needles shorter
// than 2 bytes and lower bounds at or past the end are never found.
std::optional<std::pair<qsizetype, qsizetype>> lastRange(QByteArrayView needle, QByteArrayView data, qsizetype lowerBound);

// Shared helpers of the decoders.
// The ICC profile kept with the decoded pixels: an RGB profile for a colour picture, a grey profile
// that can be used for a grey one (either when the file does not say which it is); any other
// (CMYK, whose pixels are decoded into sRGB, a mismatched or unusable grey one) is not. A kept
// profile is mended where a library would refuse it (ProfileMending.h).
QByteArray keptProfile(const QByteArray& icc, const QString& colorModel);
// Scales 0...(2^bits - 1) samples to 16 bits.
inline quint16 widenTo16(quint32 value, int bits)
{
    if (bits >= 16)
        return quint16(value);
    const quint32 max = (1u << bits) - 1;
    return quint16((quint64(qMin(value, max)) * 65535 + max / 2) / max);
}
}
