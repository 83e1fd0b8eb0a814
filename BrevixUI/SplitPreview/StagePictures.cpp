/*
 * Resolves the pictures for one request in a fixed order, since later ones build on earlier ones:
 * the original, the result, a prepared picture if there is no result, then the before picture and
 * the shape comparison. The before picture gets the item's own framing where it has one and falls
 * back to the original when the cache returns none.
 */
#include "BrevixUI/SplitPreview/StagePictures.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include <cmath>

namespace StagePictures {

namespace {

bool positive(QSize size)
{
    return size.width() > 0 && size.height() > 0;
}

// The framing a picture is prepared and compared under: a fit crop of a turned or straightened
// picture is the whole turned picture (the centred fill, no box), which the caches can make.
struct Framing
{
    CropChoice crop;
    std::optional<QSize> box;
};

Framing preparedFraming(const Request& request)
{
    if (request.item.crop.fit == CropChoice::Fit::fit && isReoriented(request.item))
        return {CropChoice::centred(), std::nullopt};
    return {request.item.crop, request.cropBox};
}

// Returns nothing when there is no mark, crop or turn to apply; base() then falls back to the
// original.
std::optional<QImage> prepared(const Request& request, PreviewImages::Service& images)
{
    const BatchItem& item = request.item;
    const Framing framing = preparedFraming(request);
    if (request.mark && !request.mark->isBlank())
        return images.marked(item.sourceURL, framing.crop, framing.box, item.orientation, item.straighten,
            *request.mark, request.place);
    if (item.crop.isDefault() && !isReoriented(item))
        return std::nullopt;
    return images.cropped(item.sourceURL, framing.crop, framing.box, item.orientation, item.straighten);
}

// With a fit crop the before picture is the whole picture, turned if need be. Other crops are
// framed like the output, unless the original already has the right shape.
std::optional<QImage> before(const Request& request, const Pictures& pictures, PreviewImages::Service& images)
{
    const BatchItem& item = request.item;
    const bool reoriented = isReoriented(item);
    if (item.crop.fit == CropChoice::Fit::fit) {
        if (!reoriented)
            return pictures.original;
        const std::optional<QImage> whole
            = images.cropped(item.sourceURL, CropChoice::centred(), std::nullopt, item.orientation, item.straighten);
        return whole ? whole : pictures.original;
    }
    if (!request.cropBox && item.crop.isDefault() && !reoriented)
        return pictures.original;
    const std::optional<QImage>& shown = pictures.shown();
    // Reached with a default crop only when a crop box is set or the picture is turned. If the box
    // did not change the shape, the original serves without another framing.
    if (shown && pictures.original && !aspectsDiffer(shown->size(), pictures.original->size()) && !reoriented
        && item.crop.isDefault())
        return pictures.original;
    CropChoice fill = item.crop;
    fill.fit = CropChoice::Fit::fill;
    const std::optional<QImage> framed
        = images.cropped(item.sourceURL, fill, request.cropBox, item.orientation, item.straighten);
    return framed ? framed : pictures.original;
}

}

QImage Pictures::base() const
{
    if (const std::optional<QImage>& picture = shown())
        return *picture;
    return original.value_or(QImage());
}

bool isReoriented(const BatchItem& item)
{
    return !item.orientation.isIdentity() || Straighten::clamped(item.straighten) != 0;
}

bool aspectsDiffer(QSize a, QSize b)
{
    if (!positive(a) || !positive(b))
        return false;
    // 3000 x 2000 is 1.5 and 1600 x 1200 is about 1.333, which differ; 1500 x 1003 is about 1.496
    // and still counts as the same shape.
    return std::abs(double(a.width()) / a.height() - double(b.width()) / b.height()) > 0.01;
}

Pictures resolve(const Request& request, PreviewImages::Service& images)
{
    Pictures pictures;
    pictures.original = images.original(request.item.sourceURL);
    if (!pictures.original)
        return pictures; // nothing else is drawn over an unreadable original
    pictures.result = images.resultImage(request.item, request.hold);
    pictures.held = images.heldBytes(request.item);
    if (!pictures.result)
        pictures.prepared = prepared(request, images);
    // Needs the result or prepared picture already in place, because before() compares the
    // original with shown().
    pictures.before = before(request, pictures, images);
    const std::optional<QImage>& shown = pictures.shown();
    pictures.letterbox = shown && pictures.before && aspectsDiffer(pictures.before->size(), shown->size());
    return pictures;
}

}
