#pragma once
// The user's edits on a thumbnail made from a picture's source: turn and mirror, straighten, and a
// fill crop framed for the asking view's box, so a tile shows what the result will look like.

#include "BrevixCore/Settings/CropChoice.h"
#include "Platform/ImageIO/Picture.h"

#include <QRect>
#include <QSize>

#include <optional>

struct ThumbnailRequest;

namespace ThumbnailFraming {
// The part of a picture of `size` that a crop keeps, rounded to whole pixels (halves away from
// zero) and inside the picture. None when nothing is cut: a fit crop, a box with a side below 1,
// an empty crop, or one that would trim less than a pixel each way. Without a box the crop frames
// to the picture's own proportions.
std::optional<QRect> cropRect(QSize size, const CropChoice& crop, std::optional<QSize> box);

// Turn, straighten and crop, in that order; a step that cannot be made leaves the picture as it was.
Picture applyEdits(Picture picture, const ThumbnailRequest& request);
}
