#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"

#include "BrevixCore/Engine/Thumbnailer.h"
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "BrevixUI/Thumbnails/PremultipliedCopy.h"
#include "BrevixUI/Thumbnails/ThumbnailFraming.h"
#include "Platform/ImageIO/ImageSource.h"

namespace {

// What the decoded source takes before it is scaled down, as its header claims it: the claim
// may be hostile, but the decoders refuse anything beyond ImageLimits anyway.
qint64 declaredBytes(const ImageSource& source)
{
    const qint64 pixels = qint64(qMax(0, source.pixelWidth())) * qint64(qMax(0, source.pixelHeight()));
    return pixels * (source.bitDepth() > 8 ? 8 : 4);
}

Picture inSRGB(Picture picture)
{
    if (auto converted = ColourConversion::toSRGB(picture))
        return std::move(*converted);
    return picture.to8Bit();
}

}

QImage PictureThumbnailDecoder::decode(const ThumbnailRequest& request, const DecodeAdmission& admit) const
{
    const auto source = ImageSource::open(request.path); // regular files only
    if (!source || source->count() < 1)
        return {};
    if (admit)
        admit(declaredBytes(*source));
    auto picture = Thumbnailer::thumbnail(*source, request.maxPixel);
    if (!picture || picture->isNull())
        return {};
    Picture shown = inSRGB(std::move(*picture));
    if (request.appliesEdits)
        shown = ThumbnailFraming::applyEdits(std::move(shown), request);
    // Drawing premultiplied 32-bit pixels needs no conversion at paint time.
    return PremultipliedCopy::of(shown.toQImage());
}
