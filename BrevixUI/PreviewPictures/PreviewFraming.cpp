/*
 * Applies orientation, straightening and the cut in that order, each step working on the picture
 * the one before it left, so the crop is measured on the turned and levelled size.
 */
#include "BrevixUI/PreviewPictures/PreviewFraming.h"

#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Settings/Rounding.h"

std::optional<QRect> PreviewFraming::cutRect(const QRectF& rect, int width, int height)
{
    // Negated comparisons also refuse a NaN side, which a plain "below 1" test would let through
    // to the rounding.
    if (!(rect.width() >= 1) || !(rect.height() >= 1))
        return std::nullopt;
    const QRect rounded(roundedInt(rect.x()), roundedInt(rect.y()), roundedInt(rect.width()), roundedInt(rect.height()));
    // An x of 10.5 and a width of 100 round to 11 and 100; in a picture 110 wide the intersection
    // keeps 99 columns.
    const QRect inside = rounded & QRect(0, 0, width, height);
    if (inside.isEmpty())
        return std::nullopt;
    return inside;
}

std::optional<Picture> PreviewFraming::frame(const Picture& upright, const CropChoice& crop, std::optional<QSize> box,
    const Orientation& orientation, double straighten)
{
    if (upright.isNull())
        return std::nullopt;
    std::optional<Picture> turned = OrientationDrawing::apply(orientation, upright);
    const Picture& afterTurn = turned ? *turned : upright;
    std::optional<Picture> straightened = Straighten::apply(afterTurn, straighten);
    const Picture& level = straightened ? *straightened : afterTurn;

    const QSize target = box.value_or(QSize(level.width, level.height));
    const std::optional<QRect> rect = cutRect(crop.rect(level.width, level.height, target.width(), target.height()),
        level.width, level.height);
    if (!rect)
        return std::nullopt;
    return Codec::cut(level, *rect);
}
