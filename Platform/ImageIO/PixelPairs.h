#pragma once
// Two RGBA pixels of floats as one 256-bit vector value, for the TESSARY_WIDE forms of the loops of
// the picture steps that treat neighbouring pixels alike (PixelLanes::Pixel is one pixel).

#include "Platform/ImageIO/PixelLanes.h"

#include <immintrin.h>

namespace PixelLanes {

// Two RGBA pixels of floats side by side (the pixel at the lower address in lanes 0...3), and
// their lanes as whole numbers; without AVX2 the compiler works on them in two halves.
using Pixels = float __attribute__((vector_size(32)));
using Wholes = int __attribute__((vector_size(32)));

TESSARY_WIDE_LANES Pixels loadPixels(const float* p)
{
    Pixels v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TESSARY_WIDE_LANES void storePixels(float* p, Pixels v)
{
    std::memcpy(p, &v, sizeof v);
}

TESSARY_WIDE_LANES Pixels splatPixels(float f)
{
    // As a shuffle of one lane, which the compiler makes one broadcast (an initialiser of eight
    // copies may become eight inserts).
    const Pixel one{f};
    return __builtin_shufflevector(one, one, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Each pixel's alpha (lane 3 or 7) in all four of its lanes.
TESSARY_WIDE_LANES Pixels alphas(Pixels v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

// roundedUp on two pixels.
TESSARY_WIDE_LANES Pixels roundedUp(Pixels v)
{
    const Pixels whole = __builtin_convertvector(__builtin_convertvector(v, Wholes), Pixels);
    const Wholes up = (v - whole) >= splatPixels(0.5f);
    return whole - __builtin_convertvector(up, Pixels);
}

// Two pixels of 8 or 16-bit channels as floats, and back (each lane already a whole number within
// the channel's range). One widening or narrowing instruction each way, where the compiler left
// to itself moves each sample alone.
template <typename Channel>
TESSARY_WIDE_LANES Pixels loadChannels(const Channel* s)
{
    __m256i wholes;
    if constexpr (sizeof(Channel) == 1)
        wholes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
    else
        wholes = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    return Pixels(_mm256_cvtepi32_ps(wholes));
}

template <typename Channel>
TESSARY_WIDE_LANES void storeChannels(Channel* d, Wholes v)
{
    const __m256i wholes = __m256i(v);
    // Packing works within each 128-bit half: the two pixels' eight 16-bit samples in order.
    const __m128i sixteen = _mm_packus_epi32(_mm256_castsi256_si128(wholes), _mm256_extracti128_si256(wholes, 1));
    if constexpr (sizeof(Channel) == 1)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(sixteen, sixteen));
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sixteen);
}

} // namespace PixelLanes
