#pragma once
// Codec: one source picture and one CompressionSettings value in, the bytes of one output file
// out. The only place where pixels are transformed and an encoder chosen. Functions over values
// only: nothing is kept between calls, and any number of calls may run at once on different
// threads.
//
// One encode runs, in this order: the frame-count check; the decode with a first downscale and the
// file's own orientation; the picture's quarter turns and mirroring; straightening; the crop of
// the keep-aspect mode; the long-edge limit after a crop or straightening; the exact resize of the
// exact-size mode; conversion to sRGB; sharpening after a reduction; the watermark; the metadata
// that travels; the format's encoder. The file and data forms wrap that in a search for a target
// file size. The file checks (isPicture, isTruncated) live in BrevixCore/Engine/CodecFileChecks.h.

#include "BrevixCore/Pipeline/CodecError.h"
#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ImageSource;

namespace Codec {
using CodecError = ::CodecError;

// What a watermark needs to know of the picture beyond its pixels.
struct Stamp {
    std::optional<QString> fileName;                 // without extension; "" is used when absent
    std::optional<Watermark::BatchPlace> position;   // for the counter token
    bool operator==(const Stamp&) const = default;
};

// One encoded output.
struct Result {
    QByteArray data;
    int pixelWidth = 0;  // after every geometric step and the watermark
    int pixelHeight = 0;
    bool usedJpegli = false; // the JPEG bytes come from the jpegli re-encode
    bool operator==(const Result&) const = default;
};

// The core run over an opened source, no search.
CodecOutcome<Result> encode(const ImageSource& source, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten);

// The form every caller uses: opens the file (unreadable), refuses one cut short (damaged), fills
// the stamp's file name from the file's name, and searches for the target size.
CodecOutcome<Result> encode(const QString& file, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten);
// The same search over bytes in memory: no truncation check, the stamp used unchanged.
CodecOutcome<Result> encode(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten);

// One core run, no search.
CodecOutcome<Result> encodeOnce(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten);
// One core run over a file, opened, checked and stamped as the file encode does; a lossless
// JPEG XL repack of a JPEG is tried first where it applies.
CodecOutcome<Result> encodeOnce(const QString& file, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten);

// Whether a JPEG kept as it is may be encoded while it is decoded (true unless
// allowEncodingAsDecoded(false)); for tests and benches, which compare it with the road in turn.
void allowEncodingAsDecoded(bool allowed);

// The platform encoders' quality for a quality setting: clamped to 0...1 and mapped piecewise
// linearly through (0, 0.05), (0.3, 0.2), (0.5, 0.325), (0.6, 0.4), (0.75, 0.45), (0.9, 0.67),
// (1, 0.95). The other encoders take the setting itself.
double imageIOQuality(double quality);
// The setting a platform quality came from (the curve above read backwards; 0 below 0.05, 1 above
// 0.95). libjpeg's own 0...100 scale is the setting's scale: its quantisers at the setting × 100
// are what the platform encoder's at the mapped quality amount to, and what the jpegli tuning is
// measured against.
double settingForImageIOQuality(double platformQuality);
}
