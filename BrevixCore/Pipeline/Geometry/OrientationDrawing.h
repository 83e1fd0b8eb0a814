#pragma once
// The user's quarter turns and mirroring applied to pixels: Orientation.apply(to:) of the value in
// BrevixCore/Pipeline/Orientation.h, kept apart from the value so that the batch records need no
// picture code.

#include "BrevixCore/Pipeline/Orientation.h"
#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace OrientationDrawing {
// The picture mirrored left to right (when asked) and then turned clockwise by the quarter turns:
// an exact move of pixels into an 8-bit picture with the source's profile and alpha form. None for
// the upright orientation (nothing to do) or a null picture.
std::optional<Picture> apply(const Orientation& orientation, const Picture& picture);
// The same move of pixels as an EXIF orientation (1...8), so that a file's own orientation and the
// user's can be combined into one pass (OrientationTransform::combined).
int asExifOrientation(const Orientation& orientation);
}
