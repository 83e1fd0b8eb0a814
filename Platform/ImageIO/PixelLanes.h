#pragma once
// One RGBA pixel of floats as a single vector value, for the per-pixel loops of the picture steps
// (resampling, blurring): the compiler keeps it in one SIMD register and does the four channels
// in one instruction. Each lane does exactly the float arithmetic a scalar loop over the channels
// does (a multiply, then an add, each rounded), so the results are the same to the bit.

#include <cstring>

// Marks a function compiled a second time for processors with 256-bit vector registers (AVX2): the
// loops it inlines do the same lane arithmetic, eight floats at a time instead of four. Callers
// choose the form at run time with PixelLanes::wide(). No fused multiply-add is enabled, so every
// product is still rounded before its sum, as in the plain form.
#define TESSARY_WIDE __attribute__((target("avx2")))
// For the helpers a TESSARY_WIDE loop uses on 256-bit values: always inlined, so such a value never
// crosses a call between code of the two forms.
#define TESSARY_LANES inline __attribute__((always_inline))
// The helpers of TESSARY_WIDE code: compiled for AVX2 and always inlined into it.
#define TESSARY_WIDE_LANES TESSARY_WIDE TESSARY_LANES
// Marks a function compiled a third time for processors with 512-bit registers and their byte and
// word forms (AVX-512 F, BW, VL and VBMI): sixteen floats an instruction. AVX-512F has fused
// multiply-add, which the compiler would otherwise make of a product and a sum written apart, so
// such functions contract nothing: each product is still rounded before its sum. Their helpers are
// TESSARY_WIDEST_LANES (the same options, always inlined), so that no caller of other options
// inlines them.
#define TESSARY_WIDEST __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx2"), optimize("fp-contract=off")))
#define TESSARY_WIDEST_LANES TESSARY_WIDEST TESSARY_LANES

namespace PixelLanes {

// Whether the processor has the wider form and it is allowed (true unless allowWide(false)).
bool wide();
// Tests and benches turn the wider form off to compare it with the plain one, which every x86-64
// processor runs. Not meant to be called while pictures are being worked on.
void allowWide(bool allowed);
// Whether the processor has the widest form (TESSARY_WIDEST) and it is allowed: never when
// allowWide(false), and not after allowWidest(false), which tests and benches use to run the AVX2
// form on a processor that has both.
bool widest();
void allowWidest(bool allowed);

using Pixel = float __attribute__((vector_size(16)));
using Whole = int __attribute__((vector_size(16)));

TESSARY_LANES Pixel load(const float* p)
{
    Pixel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TESSARY_LANES void store(float* p, Pixel v)
{
    std::memcpy(p, &v, sizeof v);
}

TESSARY_LANES Pixel splat(float f)
{
    return Pixel{f, f, f, f};
}

// Each lane of a non-negative pixel rounded halves up, as lround does (v - trunc(v) is exact).
TESSARY_LANES Pixel roundedUp(Pixel v)
{
    const Pixel whole = __builtin_convertvector(__builtin_convertvector(v, Whole), Pixel);
    const Whole up = (v - whole) >= splat(0.5f); // -1 where the fraction reaches a half
    return whole - __builtin_convertvector(up, Pixel);
}

} // namespace PixelLanes
