#pragma once
// Where one picture of the split preview is drawn inside its viewport: fitted to it (smooth, and
// enlarged when small), or at a scale of device pixels per image pixel, moved by the zoom's
// offset. At a scale the picture is laid out in a box of another picture's pixel size when one
// is given, so that both sides of a comparison fill the same frame; it is fitted and centred in
// that box. Nothing is clipped: a picture larger than the viewport reaches past it.

#include "BrevixCore/Preview/PreviewZoom.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

struct ZoomedPicturePlan
{
    QRectF pictureRect; // in points, from the viewport's top-left corner; empty: nothing to draw
    bool smooth = true; // fit; at a scale each image pixel is a hard-edged block

    bool operator==(const ZoomedPicturePlan&) const = default;

    // `pixelSize` is the picture's own; `geometry` the pixel size to lay it out with instead.
    static ZoomedPicturePlan make(QSizeF pixelSize, const PreviewZoom& zoom, QSizeF viewport, double displayScale,
        std::optional<QSizeF> geometry = std::nullopt);
};
