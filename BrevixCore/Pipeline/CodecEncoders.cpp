#include "BrevixCore/Pipeline/CodecEncoders.h"

#include "BrevixCore/Pipeline/Encoders/AvifEncoding.h"
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"
#include "BrevixCore/Pipeline/Encoders/WebPEncoding.h"
#include "BrevixCore/Pipeline/Jpeg/JpegRoad.h"
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/Png/PNGPostSteps.h"
#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PngEncoder.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Libraries/CodecLibraries.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

Codec::Result bytes(QByteArray data, bool usedJpegli = false)
{
    Codec::Result result;
    result.data = std::move(data);
    result.usedJpegli = usedJpegli;
    return result;
}

// Both encoders with one chroma choice, so that the look check compares like with like.
CodecOutcome<Codec::Result> jpeg(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata,
                                 ChromaSubsampling chroma, const JpegliCodec::Known& known = {})
{
    JpegEncoder::Options options;
    options.quality = Codec::imageIOQuality(settings.quality);
    options.progressive = settings.progressiveJPEG;
    options.chroma = chroma;
    options.grey = known.grey;
    options.rows = known.rows;
    // Both encoders read the same finished picture: on spare cores they work side by side.
    const auto platformEncode = [&](ByteFeed* feed, bool transparent, JpegCoefficients* coefficients) {
        JpegEncoder::Options asked = options;
        asked.transparent = transparent;
        asked.coefficients = coefficients;
        return JpegEncoder::encode(picture, asked, metadata, feed);
    };
    JpegRoad::Files files = JpegRoad::encode(picture, platformEncode, settings.progressiveJPEG, chroma, settings.quality, known);
    if (files.platform.isEmpty())
        return CodecError::encodingFailed();
    // Debian's libraries carry no HDR gain map (Codec gain-map information is always none), so
    // the multi-picture road of a gain map never starts here.
    if (files.kept)
        return bytes(std::move(*files.kept), true);
    return bytes(std::move(files.platform));
}

CodecOutcome<Codec::Result> png(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata)
{
    const QByteArray platform = PngEncoder::encode(picture, metadata);
    if (platform.isEmpty())
        return CodecError::encodingFailed();
    QByteArray output = PNGPostSteps::smallest(picture, platform, settings.reducePNGColours, settings.effort);
    if (output.isEmpty())
        output = platform;
    return bytes(std::move(output));
}

CodecOutcome<Codec::Result> heic(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata)
{
    if (const std::optional<QString> missing = HeifLibrary::missing())
        return CodecError::encoderLibrary(*missing);
    // Settings that resize were held within the limit before the picture was made (withinFormat).
    if (const int longEdge = std::max(picture.width, picture.height); longEdge > HeicEncoder::maximumSide)
        return CodecError::tooBigForHEIC(longEdge);
    HeicEncoder::Options options;
    options.quality = Codec::imageIOQuality(settings.quality);
    options.effort = settings.effort;
    QByteArray data = HeicEncoder::encode(picture, options, metadata);
    if (data.isEmpty())
        return CodecError::encodingFailed();
    return bytes(std::move(data));
}

// The encoders below report their own failures; a result without bytes is still a failure.
CodecOutcome<Codec::Result> fromOutcome(CodecOutcome<QByteArray> outcome)
{
    if (!outcome)
        return outcome.error();
    if (outcome.value().isEmpty())
        return CodecError::encodingFailed();
    return bytes(std::move(outcome.value()));
}

CodecOutcome<Codec::Result> webp(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata)
{
    return fromOutcome(WebPEncoding::encodeWebP(picture, MetadataCarryOver::exifPayloadFrom(metadata), settings.quality));
}

// AVIF carries none of the output metadata.
CodecOutcome<Codec::Result> avif(const Picture& picture, const CompressionSettings& settings)
{
    return fromOutcome(AvifEncoding::encodeAVIF(picture, AvifEncoding::speed(settings.effort), settings.quality));
}

CodecOutcome<Codec::Result> jxl(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata)
{
    auto data = JXLCodec::encodeAtQuality(picture, JXLCodec::effortLevel(settings.effort),
        MetadataCarryOver::exifPayloadFrom(metadata), 0, true, settings.quality);
    if (!data || data->isEmpty())
        return CodecError::encodingFailed();
    return bytes(std::move(*data));
}

// A picture whose profile its file cannot carry gets its pixels converted into sRGB through the
// profile first, so that its tones stay as they were.
std::optional<Picture> inSRGBUnlessProfileTravels(const Picture& picture, OutputFormat format)
{
    // Only a PNG may refuse a colour profile (no encoder embeds one that is sRGB or damaged).
    if (format != OutputFormat::png && !ColourProfiles::isGrey(picture.iccProfile))
        return std::nullopt;
    const auto greyPixels = [&] { return PixelRows::isGreyscale(picture); };
    const auto transparent = [&] { return picture.hasTransparency(); };
    if (Codec::profileTravels(format, picture.iccProfile, greyPixels, transparent))
        return std::nullopt;
    return ColourProfiles::toSRGB(picture);
}

}

bool Codec::profileTravels(OutputFormat format, const QByteArray& profile, const std::function<bool()>& greyPixels,
                           const std::function<bool()>& transparent)
{
    if (ColourProfiles::isGrey(profile)) {
        const bool greyFile = format == OutputFormat::jpeg || format == OutputFormat::png
            || (format == OutputFormat::heic && !transparent());
        if (!greyFile || !greyPixels())
            return false;
        return format != OutputFormat::png || PngEncoder::carriesProfile(profile, true);
    }
    return format != OutputFormat::png || PngEncoder::carriesProfile(ColourProfiles::embeddable(profile), false);
}

CodecOutcome<Codec::Result> Codec::encodePicture(const Picture& given, const CompressionSettings& settings,
    const QVariantMap& metadata, const ImageSource&)
{
    const std::optional<Picture> converted = inSRGBUnlessProfileTravels(given, settings.format);
    const Picture& picture = converted ? *converted : given;
    switch (settings.format) {
    case OutputFormat::jpeg:
        return jpeg(picture, settings, metadata, JpegliCodec::chroma(picture, settings.chromaSubsampling));
    case OutputFormat::png:
        return png(picture, settings, metadata);
    case OutputFormat::heic:
        return heic(picture, settings, metadata);
    case OutputFormat::webp:
        return webp(picture, settings, metadata);
    case OutputFormat::avif:
        return avif(picture, settings);
    case OutputFormat::jxl:
        return jxl(picture, settings, metadata);
    }
    return CodecError::encodingFailed();
}

CodecOutcome<Codec::Result> Codec::encodeJpegAsDecoded(const RowFeed& rows, const CompressionSettings& settings,
                                                       const QVariantMap& metadata)
{
    // A colour picture says so in its first rows.
    const Picture* picture = rows.picture();
    const std::optional<bool> grey = picture ? PixelRows::isGreyscale(rows) : std::nullopt;
    if (!grey) {
        SpareCores::throwIfStopped();
        return CodecError::encodingFailed();
    }
    const JpegliCodec::Known known{false, grey, &rows};
    const auto ended = [&](CodecOutcome<Result> encoded) -> CodecOutcome<Result> {
        SpareCores::throwIfStopped();
        if (rows.hasFailed())
            return CodecError::encodingFailed();
        return encoded;
    };
    if (settings.chromaSubsampling != ChromaSubsampling::automatic)
        return ended(jpeg(*picture, settings, metadata, settings.chromaSubsampling, known));

    // The automatic chroma choice is only known a third of the way down a photograph (or at the
    // end of anything else). The encoders start at once on the photograph's answer, halved
    // chroma, while the rows decide; should they decide otherwise, that road is stopped at its
    // next row and the encoders start again on the decided choice, so the file is always the
    // decided choice's.
    std::optional<ChromaSubsampling> decided;
    std::atomic<bool> otherwise{false};
    std::optional<CodecOutcome<Result>> guessed;
    SpareCores::both(
        [&] {
            const std::function<bool()> unwanted = [&] { return otherwise.load(); };
            try {
                const SpareCores::StopWhen abandoned(unwanted);
                guessed = jpeg(*picture, settings, metadata, ChromaSubsampling::half, known);
            } catch (const SpareCores::Stopped&) {
                if (SpareCores::stopped() || !otherwise.load())
                    throw; // the picture itself was stopped
            }
        },
        [&] {
            decided = JpegliCodec::chroma(rows, settings.chromaSubsampling);
            if (decided != ChromaSubsampling::half)
                otherwise = true;
        });
    if (!decided) {
        SpareCores::throwIfStopped();
        return CodecError::encodingFailed();
    }
    if (*decided == ChromaSubsampling::half && guessed)
        return ended(std::move(*guessed));
    return ended(jpeg(*picture, settings, metadata, *decided, known));
}
