#include "BrevixCore/Pipeline/Quality/QualityHeadroom.h"

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "Platform/ImageIO/ImageSource.h"

namespace {

// The source decoded as the viewer sees it. The encode turns a picture upright by its file's own
// orientation, so comparing against the stored pixels would score a turned photo against itself
// sideways (no score) or upside down (a false "softens").
std::optional<Picture> viewedSource(const ImageSource& source)
{
    return source.decode(ImageSource::DecodeOptions{0, true});
}

std::optional<Picture> decodedFile(const QByteArray& file)
{
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    if (!source || source->count() < 1)
        return std::nullopt;
    return source->decode(ImageSource::DecodeOptions{0, false});
}

}

std::optional<QualityHeadroom::Answer> QualityHeadroom::measure(const QString& path, const CompressionSettings& settings)
{
    if (settings.format == OutputFormat::png)
        return std::nullopt;
    // A watermark changes the picture on purpose; measured against the source it would always
    // "soften", and no quality would hold.
    if (settings.hasWatermark())
        return std::nullopt;
    const std::optional<ImageSource> source = ImageSource::open(path);
    if (!source || source->isCutShort() || source->count() != 1)
        return std::nullopt;
    const std::optional<Picture> original = viewedSource(*source);
    if (!original)
        return std::nullopt;

    const CropChoice centred; // fill, anchors 0.5, scale 1
    const auto encodeAt = [&](double quality) -> std::optional<QByteArray> {
        CompressionSettings copy = settings;
        copy.quality = quality;
        const CodecOutcome<Codec::Result> result =
            Codec::encode(*source, copy, centred, Orientation{}, Codec::Stamp{}, 0.0);
        if (!result)
            return std::nullopt;
        return result.value().data;
    };
    const auto trial = [&](double quality) -> std::optional<Trial> {
        const std::optional<QByteArray> file = fitted(quality, settings.targetBytes, encodeAt);
        if (!file)
            return std::nullopt;
        const std::optional<Picture> decoded = decodedFile(*file);
        const std::optional<double> score = decoded ? ImageQuality::ssim(*original, *decoded) : std::nullopt;
        if (!score)
            return std::nullopt;
        return Trial{qint64(file->size()), *score};
    };
    return judge(settings.quality, trial);
}

std::optional<Diagnosis> QualityHeadroom::diagnosis(const QString& path, const CompressionSettings& settings)
{
    const std::optional<Answer> answer = measure(path, settings);
    return answer ? diagnosisFor(*answer, settings.quality) : std::nullopt;
}
