#pragma once
// An original framed the way its output is made: turned and mirrored by the user, straightened,
// then cut to the crop of the target box's proportions. The same core steps the compression run
// takes, so the preview shows the region the output will hold.

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "Platform/ImageIO/Picture.h"

#include <QRect>
#include <QRectF>

#include <optional>

namespace PreviewFraming {
// The crop rectangle in whole pixels: each of origin and size rounded (halves away from zero),
// then kept inside a width × height picture. None when the unrounded rectangle has a side below
// one pixel or nothing of it lies inside the picture.
std::optional<QRect> cutRect(const QRectF& rect, int width, int height);

// The upright picture turned, straightened by the angle (clamped as the core clamps it) and cut
// to the crop of the box (the turned picture's own size when none is given). A turn or
// straightening that cannot be drawn is skipped; none when the crop cannot be cut.
std::optional<Picture> frame(const Picture& upright, const CropChoice& crop, std::optional<QSize> box,
    const Orientation& orientation, double straighten);
}
