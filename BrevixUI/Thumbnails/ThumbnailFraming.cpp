/*
 * Works out which pixels a fill crop keeps and applies a request's edits to a decoded picture.
 * Each step hands its result to the next, so the crop is measured on the turned and levelled
 * picture, not on the source's own size. When cropRect() answers nothing, the picture passes on
 * uncut.
 */
#include "BrevixUI/Thumbnails/ThumbnailFraming.h"

#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixUI/Thumbnails/ThumbnailRequest.h"

#include <cmath>
#include <cstring>

std::optional<QRect> ThumbnailFraming::cropRect(QSize size, const CropChoice& crop, std::optional<QSize> box)
{
    if (crop.fit != CropChoice::Fit::fill || size.width() < 1 || size.height() < 1)
        return std::nullopt;
    const QSize target = box.value_or(size);
    if (target.width() < 1 || target.height() < 1)
        return std::nullopt;
    const QRectF r = crop.rect(size.width(), size.height(), target.width(), target.height());
    // Written as a negated test so that a side that is not a number is refused too, before it can
    // reach the rounding.
    if (!(r.width() >= 1 && r.height() >= 1))
        return std::nullopt;
    // Both sides must come within a pixel of the full size to skip the cut: of 400 × 300, a crop
    // of 399.2 × 300 leaves the picture whole, while 398 × 300 is cut.
    if (r.width() >= size.width() - 1 && r.height() >= size.height() - 1)
        return std::nullopt;
    // A scale above 1 (read from a file) reaches past the picture: cut only what is there, since
    // a cut beyond the edge would come out padded with black.
    const QRect rounded(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                        int(std::lround(r.height())));
    const QRect kept = rounded.intersected(QRect(QPoint(0, 0), size));
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

namespace {

Picture cut(const Picture& picture, const QRect& rect)
{
    auto out = Picture::allocate(rect.width(), rect.height(), picture.depth);
    if (!out)
        return picture;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const qsizetype offset = qsizetype(rect.x()) * picture.bytesPerPixel();
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(out->row(y), picture.row(rect.y() + y) + offset, size_t(out->bytesPerLine()));
    return *out;
}

}

Picture ThumbnailFraming::applyEdits(Picture picture, const ThumbnailRequest& request)
{
    if (auto turned = OrientationDrawing::apply(request.orientation, picture))
        picture = std::move(*turned);
    if (auto level = Straighten::apply(picture, request.straighten))
        picture = std::move(*level);
    if (auto rect = cropRect(QSize(picture.width, picture.height), request.crop, request.box))
        picture = cut(picture, *rect);
    return picture;
}
