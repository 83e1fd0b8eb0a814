#pragma once
// Where 32-bit lanes give the library's values. The library computes its scaled inverse DCTs in
// 64-bit integers; lanes of 32 bits wrap where it does not. The passes below are the very
// statements of the vector kernels, evaluated on intervals: every intermediate's range, given
// inputs within ±bound, must lie inside 32 bits. The largest such bound is found at compile time,
// per size and pass, so a change to a kernel moves its bound with it.
#include <cstdint>

namespace JpegIdctBounds {

struct Lane {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    bool fits = true; // this value and every one it was made from lie inside 32 bits
};

constexpr Lane within32(std::int64_t lo, std::int64_t hi, bool fits)
{
    if (!fits || lo < INT32_MIN || hi > INT32_MAX)
        return { 0, 0, false }; // stays false; its range no longer matters
    return { lo, hi, true };
}
constexpr Lane operator+(Lane a, Lane b) { return within32(a.lo + b.lo, a.hi + b.hi, a.fits && b.fits); }
constexpr Lane operator-(Lane a, Lane b) { return within32(a.lo - b.hi, a.hi - b.lo, a.fits && b.fits); }
constexpr Lane cst(std::int32_t v) { return { v, v, true }; }
constexpr Lane mul(Lane a, std::int32_t c)
{
    return c >= 0 ? within32(a.lo * c, a.hi * c, a.fits) : within32(a.hi * c, a.lo * c, a.fits);
}
template <int n>
constexpr Lane shl(Lane a)
{
    return within32(a.lo * (std::int64_t(1) << n), a.hi * (std::int64_t(1) << n), a.fits);
}
template <int n>
constexpr Lane shr(Lane a)
{
    return within32(a.lo >> n, a.hi >> n, a.fits);
}

#define IDCT_KERNEL constexpr
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctKernels.inc"
#undef IDCT_KERNEL

template <int N, bool kColumns>
constexpr void points(const Lane* in, Lane* out)
{
    if constexpr (N == 3)
        points3<kColumns>(in, out);
    else if constexpr (N == 5)
        points5<kColumns>(in, out);
    else if constexpr (N == 6)
        points6<kColumns>(in, out);
    else if constexpr (N == 7)
        points7<kColumns>(in, out);
    else if constexpr (N == 10)
        points10<kColumns>(in, out);
    else if constexpr (N == 12)
        points12<kColumns>(in, out);
    else
        points14<kColumns>(in, out);
}

template <int N, bool kColumns>
constexpr bool fitsWithin(std::int64_t bound)
{
    Lane in[8];
    for (Lane& value : in)
        value = { -bound, bound, true };
    Lane out[16];
    points<N, kColumns>(in, out);
    for (int i = 0; i < N; ++i)
        if (!out[i].fits)
            return false;
    return true;
}

// The largest bound under which a pass cannot overflow; fitting is monotone in the bound.
template <int N, bool kColumns>
constexpr std::int32_t largest()
{
    std::int64_t fits = 0, fails = std::int64_t(1) << 31;
    while (fails - fits > 1) {
        const std::int64_t middle = (fits + fails) / 2;
        (fitsWithin<N, kColumns>(middle) ? fits : fails) = middle;
    }
    return std::int32_t(fits);
}

// On the dequantised coefficients a block's column pass reads.
template <int N>
constexpr std::int32_t kCoefficients = largest<N, true>();
// On the work array the column pass wrote, which the row pass reads.
template <int N>
constexpr std::int32_t kWork = largest<N, false>();

}
