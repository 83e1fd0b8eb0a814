/*
 * Computes where a picture lands in its viewport. Sizes that are not positive give an empty
 * rectangle; otherwise the work ends in fitted, which gets either the whole viewport or a scaled
 * box moved by the zoom's offset. Both the picture and the box are checked before that, because
 * fitted divides by the picture's sides.
 */
#include "BrevixUI/PreviewPictures/ZoomedPicturePlan.h"

#include <algorithm>

namespace {

bool positive(QSizeF size)
{
    return size.width() > 0 && size.height() > 0;
}

// The picture as large as the box allows with its own proportions, centred in it.
QRectF fitted(QSizeF picture, const QRectF& box)
{
    // The smaller ratio keeps both sides inside: a 200×100 picture in a 100×100 box gets min(0.5,
    // 1) = 0.5 and becomes 100×50.
    const double k = std::min(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF size = picture * k;
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
}

}

ZoomedPicturePlan ZoomedPicturePlan::make(QSizeF pixelSize, const PreviewZoom& zoom, QSizeF viewport, double displayScale,
    std::optional<QSizeF> geometry)
{
    ZoomedPicturePlan plan;
    if (!positive(pixelSize))
        return plan;
    if (zoom.isFit()) {
        if (positive(viewport))
            plan.pictureRect = fitted(pixelSize, QRectF(QPointF(0, 0), viewport));
        return plan;
    }
    plan.smooth = false;
    const double pointScale = PreviewZoom::pointScale(zoom.mode.scaleValue(), displayScale);
    // A missing or non-positive geometry falls back to the picture's own size.
    const QSizeF layout = geometry && positive(*geometry) ? *geometry : pixelSize;
    const QSizeF boxSize = layout * pointScale;
    if (!positive(boxSize))
        return plan;
    const QPointF centre = QPointF(viewport.width() / 2 + zoom.offset.width(), viewport.height() / 2 + zoom.offset.height());
    const QRectF box(centre.x() - boxSize.width() / 2, centre.y() - boxSize.height() / 2, boxSize.width(), boxSize.height());
    plan.pictureRect = fitted(pixelSize, box);
    return plan;
}
