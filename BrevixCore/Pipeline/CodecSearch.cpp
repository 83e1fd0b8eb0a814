#include "BrevixCore/Pipeline/CodecSearch.h"

#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"
#include "Platform/ImageIO/ImageSource.h"

#include <QFileInfo>

namespace {

constexpr int kSteps = 8;
constexpr double kLowestQuality = 0.05;

bool fits(const Codec::Result& result, qint64 target)
{
    return result.data.size() <= target;
}

// The file's name without its extension, for a stamp that has none.
Codec::Stamp stamped(const QString& file, Codec::Stamp stamp)
{
    if (!stamp.fileName)
        stamp.fileName = QFileInfo(file).completeBaseName();
    return stamp;
}

// A JPEG that is neither reframed nor changed in any other way keeps its JPEG data whole inside a
// JPEG XL file (the repack's own conditions: JPEG XL at the highest quality, every kind of metadata
// kept, no resize, watermark, colour conversion or turn), which decodes to the JPEG's own pixels.
std::optional<Codec::Result> repackedWhole(const QString& file, const ImageSource& source,
    const CompressionSettings& settings, const CropChoice& crop, const Orientation& orientation, double straighten)
{
    if (!Codec::isCentredCrop(crop) || !orientation.isIdentity() || straighten != 0)
        return std::nullopt;
    auto repacked = JXLCodec::repackAsJPEGXL(file, source, settings);
    if (!repacked)
        return std::nullopt;
    Codec::Result result;
    result.data = std::move(repacked->data);
    result.pixelWidth = repacked->pixelWidth;
    result.pixelHeight = repacked->pixelHeight;
    return result;
}

// The start of every file encode, behind the picture's barrier: a file that cannot be opened is
// unreadable, one cut short is damaged, a JPEG kept whole in JPEG XL is done by the repack (which
// asks for no target size, so it is never part of a search); otherwise `run` encodes the source
// with the stamp named after the file.
template <typename Run>
CodecOutcome<Codec::Result> fromCheckedFile(const QString& file, const CompressionSettings& settings,
    const CropChoice& crop, const Orientation& orientation, const Codec::Stamp& stamp, double straighten, Run run)
{
    return caughtAsCodecError([&]() -> CodecOutcome<Codec::Result> {
        const std::optional<ImageSource> source = ImageSource::open(file);
        if (!source)
            return CodecError::unreadable();
        if (source->isCutShort())
            return CodecError::damaged();
        if (auto repacked = repackedWhole(file, *source, settings, crop, orientation, straighten))
            return std::move(*repacked);
        return run(*source, stamped(file, stamp));
    });
}

}

CodecOutcome<Codec::Result> Codec::searchTargetSize(const CompressionSettings& settings, const CoreRun& run)
{
    const qint64 target = settings.targetBytes;
    // An empty file "fits" any target: every round must have produced bytes to count at all.
    const CoreRun checkedRun = [&run](const CompressionSettings& s) -> CodecOutcome<Result> {
        CodecOutcome<Result> outcome = run(s);
        if (outcome && outcome.value().data.isEmpty())
            return CodecError::encodingFailed();
        return outcome;
    };
    CodecOutcome<Result> first = checkedRun(settings);
    if (target < 1 || settings.format == OutputFormat::png || !first || fits(first.value(), target))
        return first;

    double lo = kLowestQuality;
    double hi = settings.quality;
    std::optional<Result> best;
    for (int step = 0; step < kSteps; ++step) {
        const double mid = (lo + hi) * 0.5;
        CompressionSettings trial = settings;
        trial.quality = mid;
        CodecOutcome<Result> outcome = checkedRun(trial);
        if (!outcome)
            return outcome;
        Result& result = outcome.value();
        if (fits(result, target)) {
            best = std::move(result);
            lo = mid;
        } else {
            hi = mid;
            if (!best || (result.data.size() < best->data.size() && !fits(*best, target)))
                best = std::move(result);
        }
    }
    return std::move(*best);
}

CodecOutcome<Codec::Result> Codec::encode(const QString& file, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    return fromCheckedFile(file, settings, crop, orientation, stamp, straighten,
        [&](const ImageSource& source, const Stamp& named) {
            return searchTargetSize(settings, [&](const CompressionSettings& s) {
                return encode(source, s, crop, orientation, named, straighten);
            });
        });
}

CodecOutcome<Codec::Result> Codec::encode(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    return caughtAsCodecError([&]() -> CodecOutcome<Result> {
        const std::optional<ImageSource> source = ImageSource::fromData(data);
        if (!source)
            return CodecError::unreadable();
        return searchTargetSize(settings, [&](const CompressionSettings& s) {
            return encode(*source, s, crop, orientation, stamp, straighten);
        });
    });
}

CodecOutcome<Codec::Result> Codec::encodeOnce(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    return caughtAsCodecError([&]() -> CodecOutcome<Result> {
        const std::optional<ImageSource> source = ImageSource::fromData(data);
        if (!source)
            return CodecError::unreadable();
        return encode(*source, settings, crop, orientation, stamp, straighten);
    });
}

CodecOutcome<Codec::Result> Codec::encodeOnce(const QString& file, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    return fromCheckedFile(file, settings, crop, orientation, stamp, straighten,
        [&](const ImageSource& source, const Stamp& named) {
            return encode(source, settings, crop, orientation, named, straighten);
        });
}
