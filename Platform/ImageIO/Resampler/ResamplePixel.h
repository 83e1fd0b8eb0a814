#pragma once
// The plain form's arithmetic of one output pixel, which every form of the row loops also ends its
// rows with (the pixels past its last whole vector): summed down from the filtered rows, and stored.

#include "Platform/ImageIO/PixelLanes.h"

#include <algorithm>

namespace Resampler {

// One output pixel from its premultiplied floats.
template <typename Channel>
inline void storePixel(Channel* d, PixelLanes::Pixel v, bool premultiplied, float max)
{
    using namespace PixelLanes;
    const float alpha = std::clamp(v[3], 0.f, max);
    if (!premultiplied) {
        if (alpha <= 0.f) {
            v = splat(0.f);
        } else if (alpha < max) {
            const float a = alpha / max;
            v /= Pixel{ a, a, a, 1.f };
        }
    }
    const float ceiling = premultiplied ? alpha : max;
    v = v < 0.f ? splat(0.f) : v;
    v = v > ceiling ? splat(ceiling) : v;
    v[3] = alpha;
    // Every value is clamped to 0...max above, so adding a half and truncating rounds it.
    const Whole rounded = __builtin_convertvector(v + 0.5f, Whole);
    for (int c = 0; c < 4; ++c)
        d[c] = Channel(rounded[c]);
}

// One output pixel, the vertical taps' weighted sum of the filtered rows at float `at`.
template <typename Channel>
TESSARY_LANES void storeSummed(Channel* d, const float* const* taps, const float* weights, int count, size_t at,
                               bool premultiplied, float max)
{
    using namespace PixelLanes;
    Pixel acc = splat(0.f);
    for (int k = 0; k < count; ++k)
        acc += splat(weights[k]) * load(taps[k] + at);
    storePixel(d, acc, premultiplied, max);
}

}
