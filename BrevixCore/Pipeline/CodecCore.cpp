// The core run: one decode, the picture steps in their fixed order, one encode.

#include "BrevixCore/Pipeline/Codec.h"

#include "BrevixCore/Pipeline/CodecEncoders.h"
#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Pipeline/CodecMetadata.h"
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"
#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Pipeline/WatermarkHooks.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// A step's new picture replaces the current one; none leaves it.
void take(Picture& current, std::optional<Picture> next)
{
    if (next && !next->isNull())
        current = std::move(*next);
}

// A decode that gave no picture, in the pipeline's words: a file found damaged on the way, memory
// that ran out and a picture beyond the decode limits (with its declared size) are said as such;
// anything else is no picture we can decode.
CodecError decodeError(ImageSource::DecodeFailure failure, const std::optional<QVariantMap>& properties)
{
    switch (failure) {
    case ImageSource::DecodeFailure::damaged: return CodecError::damaged();
    case ImageSource::DecodeFailure::outOfMemory: return CodecError::outOfMemory();
    case ImageSource::DecodeFailure::tooLarge:
        if (const std::optional<QSize> size = Codec::sourcePixelSize(properties))
            return CodecError::tooLargeToOpen(size->width(), size->height());
        break;
    case ImageSource::DecodeFailure::none:
    case ImageSource::DecodeFailure::undecodable: break;
    }
    return CodecError::undecodable();
}

QSize sizeOf(const Picture& picture)
{
    return { picture.width, picture.height };
}

// Pictures encoded as they are decoded are held whole beside both encoders' buffers and the look
// check's decode, as the JPEG road holds those it scores early; larger ones take the steps in turn.
constexpr qint64 mostPixelsEncodedAsDecoded = qint64(16) << 20;

std::atomic<bool> asDecodedAllowed{true};

// Whether the picture's file can be made while it is being decoded: a JPEG made a JPEG at its
// stored size, in sRGB, upright as stored, that no step changes (no turn, straightening, crop,
// resize, colour conversion, sharpening or watermark), with a core to decode it beside the
// encoders, while its pool has fewer pictures than workers. The decoded picture is then the
// encoded one, row for row.
bool encodedAsDecoded(const ImageSource& source, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, Codec::GeometryFlags flags, const std::optional<QVariantMap>& properties)
{
    if (!asDecodedAllowed.load(std::memory_order_relaxed))
        return false;
    const QSize stored(source.pixelWidth(), source.pixelHeight());
    const int longEdge = std::max(stored.width(), stored.height());
    if (source.format() != PictureFormat::jpeg || settings.format != OutputFormat::jpeg || stored.isEmpty()
        || qint64(stored.width()) * stored.height() > mostPixelsEncodedAsDecoded || SpareCores::spare() < 1
        || !SpareCores::poolHasIdleWorker())
        return false;
    if (source.orientation() != 1 || !orientation.isIdentity() || flags.geometry || settings.watermark
        || !ColourProfiles::isSRGB(source.iccProfile()))
        return false;
    if ((settings.maxLongEdge >= 1 && settings.maxLongEdge < longEdge)
        || (!settings.keepAspectRatio && settings.resizeWidth >= 1 && settings.resizeHeight >= 1))
        return false;
    if (settings.sharpenAfterResize) {
        const QSize sourceSize = Codec::sourcePixelSize(properties).value_or(stored);
        if (Sharpen::wanted(Codec::sharpenReference(settings, crop, sourceSize, stored), QSizeF(stored)))
            return false;
    }
    return true;
}

}

void Codec::allowEncodingAsDecoded(bool allowed)
{
    asDecodedAllowed.store(allowed);
}

CodecOutcome<Codec::Result> Codec::encode(const ImageSource& source, const CompressionSettings& given, const CropChoice& crop,
    const Orientation& orientation, const Stamp& stamp, double straighten)
{
    const std::optional<CompressionSettings> within = withinFormat(given);
    const CompressionSettings& settings = within ? *within : given;
    // The steps below may spread over cores that no other picture is using.
    const SpareCores::PictureWork working;
    const int count = source.count();
    if (count < 1)
        return CodecError::undecodable();
    if (count != 1)
        return CodecError::wouldLoseFrames(count);

    const GeometryFlags flags = geometryFlags(settings, crop, straighten);
    const std::optional<QVariantMap> properties = source.properties(0);

    ImageSource::DecodeOptions decodeOptions;
    decodeOptions.maxPixelSize = decodeMaxPixelSize(settings, flags, properties);
    decodeOptions.applyOrientation = true;
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    if (encodedAsDecoded(source, settings, crop, orientation, flags, properties)) {
        // The decode on this thread, the encoders beside it on the rows decoded so far. However the
        // decode ends, its feed ends with it, so the encoders never wait on.
        RowFeed rows;
        std::optional<Picture> decoded;
        std::optional<CodecOutcome<Result>> encoded;
        std::exception_ptr encodeFailure;
        const QVariantMap metadata = outputMetadata(properties, settings, {});
        SpareCores::both(
            [&] {
                const RowFeed::FailUnlessDone ended(&rows);
                ImageSource::DecodeOptions fed = decodeOptions;
                fed.rows = &rows;
                decoded = source.decode(fed, &failure);
            },
            [&] {
                SpareCores::both(
                    [&] {
                        try {
                            encoded = encodeJpegAsDecoded(rows, settings, metadata);
                        } catch (const SpareCores::Stopped&) {
                            throw;
                        } catch (...) {
                            encodeFailure = std::current_exception(); // told only if the decode held
                        }
                    },
                    [&] { rows.faultInAhead(); });
            });
        if (!decoded || decoded->isNull())
            return decodeError(failure, properties);
        SpareCores::throwIfStopped();
        if (encodeFailure)
            std::rethrow_exception(encodeFailure);
        if (!encoded)
            return CodecError::encodingFailed();
        if (!*encoded)
            return std::move(*encoded);
        if (encoded->value().data.isEmpty())
            return CodecError::encodingFailed();
        encoded->value().pixelWidth = decoded->width;
        encoded->value().pixelHeight = decoded->height;
        return std::move(*encoded);
    }
    std::optional<Picture> decoded = source.decode(decodeOptions, &failure);
    if (!decoded || decoded->isNull())
        return decodeError(failure, properties);
    Picture picture = std::move(*decoded);
    // A stopped batch's picture ends between its steps (and inside the steps split over cores).
    SpareCores::throwIfStopped();

    take(picture, OrientationDrawing::apply(orientation, picture));
    take(picture, Straighten::apply(picture, straighten));
    if (flags.crop)
        take(picture, zoomCrop(picture, crop.anchorX, crop.anchorY, crop.scale));
    if (flags.geometry)
        take(picture, limitLongEdge(picture, settings.maxLongEdge));

    const QSize sourceSize = sourcePixelSize(properties).value_or(sizeOf(picture));
    const QSize beforeResize = sizeOf(picture);
    if (!settings.keepAspectRatio && settings.resizeWidth >= 1 && settings.resizeHeight >= 1)
        take(picture, exactResize(picture, crop, settings.resizeWidth, settings.resizeHeight));

    if (settings.colour == ColourHandling::convertToSRGB)
        take(picture, ColourConversion::toSRGB(picture));

    if (settings.sharpenAfterResize) {
        const QSizeF reference = sharpenReference(settings, crop, sourceSize, beforeResize);
        if (Sharpen::wanted(reference, QSizeF(sizeOf(picture)))) {
            constexpr Sharpen::Amount amount = Sharpen::Amount::afterResize();
            picture = Sharpen::apply(std::move(picture), amount.radius, amount.intensity);
        }
    }

    WatermarkValues values;
    if (settings.watermark) {
        values = watermarkValues(settings, properties, stamp);
        take(picture, WatermarkHooks::draw(*settings.watermark, picture, values));
    }

    const QVariantMap metadata = outputMetadata(properties, settings, values);
    SpareCores::throwIfStopped();
    CodecOutcome<Result> encoded = encodePicture(picture, settings, metadata, source);
    if (!encoded)
        return encoded;
    if (encoded.value().data.isEmpty())
        return CodecError::encodingFailed();
    encoded.value().pixelWidth = picture.width;
    encoded.value().pixelHeight = picture.height;
    return encoded;
}
