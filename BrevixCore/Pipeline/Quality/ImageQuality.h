#pragma once

// The one measure of "looks the same" used across the program: structural similarity on luma,
// over whole 8 × 8 blocks that do not overlap. Cheap enough to run on every JPEG the pipeline
// writes (the jpegli look check) and on several trial encodes per picture (quality headroom).

#include "Platform/ImageIO/Picture.h"

#include <optional>
#include <vector>

namespace ImageQuality {

// Luma per pixel, row by row, on the scale 0…255 (0.299 R + 0.587 G + 0.114 B of the picture
// drawn in sRGB; transparent areas over black). 16-bit sRGB pictures keep their precision.
// None when the picture is null or cannot be drawn in sRGB.
std::optional<std::vector<double>> luma(const Picture& picture);

// SSIM of two pictures of the same size, at most 1 (identical pictures give exactly 1). None when
// the sizes differ, either side is under 8 pixels, or either cannot be drawn. A rest of fewer
// than 8 pixels at the right or bottom edge is not measured.
std::optional<double> ssim(const Picture& first, const Picture& second);

// The SSIM formula over two luma planes of width × height (both at least 8 × 8).
double ssimOfLuma(const std::vector<double>& x, const std::vector<double>& y, int width, int height);

}
