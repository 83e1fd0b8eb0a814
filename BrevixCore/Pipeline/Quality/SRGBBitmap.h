#pragma once

// A picture, or a rectangle of it, drawn the way the quality measures and the JPEG re-encoder see
// it: in sRGB, opaque, with transparency flattened onto a background (black for the measures, so
// a see-through area reads as dark; white for the JPEG encoders, which have no alpha).

#include "Platform/ImageIO/Picture.h"

#include <QRect>

#include <optional>

namespace SRGBBitmap {

enum class Background { black, white };

// The region of the picture (clipped to it) in sRGB over the background. Alpha is 255 in every
// pixel and the result is straight colour without a profile. A picture already in sRGB keeps its
// depth; one in another space is converted, which gives 8 bits. None for an empty region, a null
// picture or a profile that cannot be read.
std::optional<Picture> flattened(const Picture& picture, QRect region, Background background);
std::optional<Picture> flattened(const Picture& picture, Background background);

// The whole picture made opaque over the background in its own colour space (profile and depth
// kept, straight colour), for an encoder that takes no alpha. None for a null picture.
std::optional<Picture> composited(const Picture& picture, Background background);

// The region copied as it stands (same depth, alpha and profile), or none when it is empty.
std::optional<Picture> cut(const Picture& picture, QRect region);

}
