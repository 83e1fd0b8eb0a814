#include "BrevixCore/Pipeline/CodecSearch.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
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
    const std::optional<ImageSource> source = ImageSource::open(file);
    if (!source)
        return CodecError::unreadable();
    if (isTruncated(file))
        return CodecError::damaged();
    const Stamp named = stamped(file, stamp);
    return searchTargetSize(settings, [&](const CompressionSettings& s) {
        return encode(*source, s, crop, orientation, named, straighten);
    });
}

CodecOutcome<Codec::Result> Codec::encode(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    const std::optional<ImageSource> source = ImageSource::fromData(data);
    if (!source)
        return CodecError::unreadable();
    return searchTargetSize(settings, [&](const CompressionSettings& s) {
        return encode(*source, s, crop, orientation, stamp, straighten);
    });
}

CodecOutcome<Codec::Result> Codec::encodeOnce(const QByteArray& data, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    const std::optional<ImageSource> source = ImageSource::fromData(data);
    if (!source)
        return CodecError::unreadable();
    return encode(*source, settings, crop, orientation, stamp, straighten);
}

CodecOutcome<Codec::Result> Codec::encodeOnce(const QString& file, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    const std::optional<ImageSource> source = ImageSource::open(file);
    if (!source)
        return CodecError::unreadable();
    if (isTruncated(file))
        return CodecError::damaged();
    // A picture that is not reframed may keep its JPEG data whole inside a JPEG XL file.
    if (isCentredCrop(crop) && orientation.isIdentity() && straighten == 0) {
        if (auto repacked = JXLCodec::repackAsJPEGXL(file, *source, settings)) {
            Result result;
            result.data = std::move(repacked->data);
            result.pixelWidth = repacked->pixelWidth;
            result.pixelHeight = repacked->pixelHeight;
            return result;
        }
    }
    return encode(*source, settings, crop, orientation, stamped(file, stamp), straighten);
}
