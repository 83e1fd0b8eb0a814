#pragma once
// Two RGBA pixels of floats as one 256-bit vector value, for the loops of the picture steps that
// treat neighbouring pixels alike (PixelLanes::Pixel is one pixel). Code that includes this builds
// with -Wno-psabi: without AVX2 the compiler notes that such values would pass between functions
// differently, which they never do, every helper here being always inlined.

#include "Platform/ImageIO/PixelLanes.h"

namespace PixelLanes {

// Two RGBA pixels of floats side by side (the pixel at the lower address in lanes 0...3), and
// their lanes as whole numbers; without AVX2 the compiler works on them in two halves.
using Pixels = float __attribute__((vector_size(32)));
using Wholes = int __attribute__((vector_size(32)));

TESSARY_LANES Pixels loadPixels(const float* p)
{
    Pixels v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TESSARY_LANES void storePixels(float* p, Pixels v)
{
    std::memcpy(p, &v, sizeof v);
}

TESSARY_LANES Pixels splatPixels(float f)
{
    return Pixels{f, f, f, f, f, f, f, f};
}

// Lanes 0...3 from `low`, 4...7 from `high`.
TESSARY_LANES Pixels pixels(Pixel low, Pixel high)
{
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Each pixel's alpha (lane 3 or 7) in all four of its lanes.
TESSARY_LANES Pixels alphas(Pixels v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

// roundedUp on two pixels.
TESSARY_LANES Pixels roundedUp(Pixels v)
{
    const Pixels whole = __builtin_convertvector(__builtin_convertvector(v, Wholes), Pixels);
    const Wholes up = (v - whole) >= splatPixels(0.5f);
    return whole - __builtin_convertvector(up, Pixels);
}

// Two pixels of 8 or 16-bit channels as floats, and back (each lane already a whole number within
// the channel's range).
template <typename Channel>
TESSARY_LANES Pixels loadChannels(const Channel* s)
{
    typedef Channel Eight __attribute__((vector_size(8 * sizeof(Channel))));
    Eight v;
    std::memcpy(&v, s, sizeof v);
    // Widened to whole numbers first: one zero-extending move, then one conversion.
    return __builtin_convertvector(__builtin_convertvector(v, Wholes), Pixels);
}

template <typename Channel>
TESSARY_LANES void storeChannels(Channel* d, Wholes v)
{
    typedef Channel Eight __attribute__((vector_size(8 * sizeof(Channel))));
    const Eight narrow = __builtin_convertvector(v, Eight);
    std::memcpy(d, &narrow, sizeof narrow);
}

} // namespace PixelLanes
