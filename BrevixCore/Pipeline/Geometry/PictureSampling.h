#pragma once
// Drawing a picture through an affine mapping with bicubic interpolation: what straightening
// needs (a turn about the centre and a cut in one draw). Colour is interpolated premultiplied,
// so see-through pixels never bleed their colour into their neighbours.

#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace PictureSampling {
// Output pixel (u, v) is taken from the source point (xx·u + xy·v + x0, yx·u + yy·v + y0), in
// source pixel coordinates where pixel (i, j) is centred at (i, j).
struct Mapping {
    double xx = 1, xy = 0, x0 = 0;
    double yx = 0, yy = 1, y0 = 0;
};

// A width × height picture of 8 bits per channel with straight alpha and the source's profile;
// points outside the source are transparent. None for an empty source or a size beyond
// ImageLimits.
std::optional<Picture> draw(const Picture& source, int width, int height, const Mapping& mapping);
}
