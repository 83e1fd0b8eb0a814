#pragma once
// ColourHandling.toSRGB: the "Convert to sRGB" choice applied to a picture, through lcms2.

#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace ColourConversion {
// The picture's colours redrawn in sRGB: 8 bits per channel (a 16-bit picture comes out with 8),
// straight alpha, no profile. None when the picture is already sRGB (nothing to do), is null, or
// its profile cannot be read as an RGB or grey profile.
std::optional<Picture> toSRGB(const Picture& picture);
// The same conversion, in place, for an opaque 32-bit image (QImage::Format_RGB32 or an ARGB32
// form whose pixels are all opaque) whose colours are in `iccProfile`: one pass and no copy, for
// a large picture made for the screen. False, the image untouched, when the profile is sRGB or
// none, or lcms2 cannot read it as an RGB or grey profile.
bool toSRGBInPlace(QImage& opaque, const QByteArray& iccProfile);
}
