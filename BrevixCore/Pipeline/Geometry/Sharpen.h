#pragma once
// The sharpening that follows a reduction: an unsharp mask of our own (a separable Gaussian blur
// whose standard deviation is the radius; each colour moves away from its blurred value by the
// intensity), and the test of whether a reduction was large enough to want it.

#include "Platform/ImageIO/Picture.h"

#include <QSizeF>

namespace Sharpen {
struct Amount {
    double radius = 0;
    double intensity = 0;
    bool operator==(const Amount&) const = default;

    static constexpr Amount afterResize() { return { 0.5, 0.4 }; }
};

// True when both long sides are above 0 and the new one is at most 0.9 of the reference's.
bool wanted(QSizeF before, QSizeF after);

// The picture sharpened at its own depth, profile and alpha form; the picture itself when it is
// not RGB (a profile of another colour model), the radius or intensity is not above 0, or it is
// null. Alpha is left as it is, and colour is filtered premultiplied (each see-through pixel
// premultiplied by its own alpha on the way in and straightened on the way out).
Picture apply(const Picture& picture, double radius, double intensity);
// The same from a picture given up: done in one pass, the picture is sharpened over its own
// memory (unless it shares it with another copy), so no second full-size buffer is touched. The
// pixels are the same either way.
Picture apply(Picture&& picture, double radius, double intensity);
}
