#pragma once
// Rows of a Picture in the layouts the platform encoders take, whatever the picture's depth and
// alpha form.

#include "Platform/ImageIO/Picture.h"

#include <optional>

class RowFeed;

namespace PixelRows {
// 8-bit R, G, B; a see-through pixel is flattened onto white.
void rgbOnWhite(const Picture& picture, int y, uchar* out);
// 8-bit straight R, G, B, A.
void rgba8(const Picture& picture, int y, uchar* out);
// 8-bit straight R, G, B (alpha dropped; for opaque pictures).
void rgb8(const Picture& picture, int y, uchar* out);

// A picture in sRGB (no profile of its own) or in a grey profile whose every pixel is neutral,
// red, green and blue equal: a greyscale picture, whatever layout its decoder gave it. It is
// written as one component (carrying its grey profile); one with an RGB profile keeps three
// components, because a greyscale file cannot carry an RGB profile.
bool isGreyscale(const Picture& picture);
// The same of a picture whose rows are still being decoded, answered as soon as the rows there
// decide it (a colour picture mostly in its first row); none when the rows' feed fails first.
std::optional<bool> isGreyscale(const RowFeed& rows);
// 8-bit grey (the red samples) of a greyscale picture; a see-through pixel is flattened onto white.
void greyOnWhite(const Picture& picture, int y, uchar* out);
}
