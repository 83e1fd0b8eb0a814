#pragma once
// One RGBA pixel of floats as a single vector value, for the per-pixel loops of the picture steps
// (resampling, blurring): the compiler keeps it in one SIMD register and does the four channels
// in one instruction. Each lane does exactly the float arithmetic a scalar loop over the channels
// does (a multiply, then an add, each rounded), so the results are the same to the bit.

#include <cstring>

namespace PixelLanes {

using Pixel = float __attribute__((vector_size(16)));
using Whole = int __attribute__((vector_size(16)));

inline Pixel load(const float* p)
{
    Pixel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Pixel v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Pixel splat(float f)
{
    return Pixel{f, f, f, f};
}

// Each lane of a non-negative pixel rounded halves up, as lround does (v - trunc(v) is exact).
inline Pixel roundedUp(Pixel v)
{
    const Pixel whole = __builtin_convertvector(__builtin_convertvector(v, Whole), Pixel);
    const Whole up = (v - whole) >= splat(0.5f); // -1 where the fraction reaches a half
    return whole - __builtin_convertvector(up, Pixel);
}

} // namespace PixelLanes
