#pragma once
// Our high-quality resampler: separable Lanczos-3, widened by the reduction factor so that a
// downscale averages every source pixel it covers. Colour is filtered premultiplied, so transparent
// pixels never bleed their colour into their neighbours. Works on 8- and 16-bit pictures alike and
// keeps the depth, premultiplied flag and profile of its input.

#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace Resampler {
// The picture at width x height; none when either is below 1, beyond ImageLimits, or the picture is
// null. The same size gives an exact copy.
std::optional<Picture> resize(const Picture& picture, int width, int height);
// The same from a picture given up: a reduction done in one pass is written over the picture's own
// memory (unless it shares it with another copy), so no second full-size buffer is touched. The
// pixels are the same either way.
std::optional<Picture> resize(Picture&& picture, int width, int height);
// The size a picture takes when its long edge is brought down to maxPixelSize: each side
// width * f rounded (halves away from zero), at least 1. Never larger than the picture.
std::pair<int, int> fittedSize(int width, int height, int maxPixelSize);
}
