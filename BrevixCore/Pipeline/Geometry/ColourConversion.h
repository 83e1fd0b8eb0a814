#pragma once
// ColourHandling.toSRGB: the "Convert to sRGB" choice applied to a picture, through lcms2.

#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace ColourConversion {
// The picture's colours redrawn in sRGB: 8 bits per channel (a 16-bit picture comes out with 8),
// straight alpha, no profile. None when the picture is already sRGB (nothing to do), is null, or
// its profile cannot be read as an RGB profile.
std::optional<Picture> toSRGB(const Picture& picture);
}
