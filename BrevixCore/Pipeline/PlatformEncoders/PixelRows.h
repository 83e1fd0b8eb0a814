#pragma once
// Rows of a Picture in the layouts the platform encoders take, whatever the picture's depth and
// alpha form.

#include "Platform/ImageIO/Picture.h"

namespace PixelRows {
// 8-bit R, G, B; a see-through pixel is flattened onto white.
void rgbOnWhite(const Picture& picture, int y, uchar* out);
// 8-bit straight R, G, B, A.
void rgba8(const Picture& picture, int y, uchar* out);
// 8-bit straight R, G, B (alpha dropped; for opaque pictures).
void rgb8(const Picture& picture, int y, uchar* out);
}
