#pragma once
// Four RGBA pixels of floats as one 512-bit vector, for the TESSARY_WIDEST forms of the loops of the
// picture steps that treat neighbouring pixels alike (PixelPairs.h holds two, PixelLanes.h one).

#include "Platform/ImageIO/PixelPairs.h"

#include <immintrin.h>

// TESSARY_WIDEST, PixelLanes::widest() and allowWidest() are PixelLanes.h's.

namespace PixelLanes {

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value, which its
// warnings take for a variable read before it is set (callers that inline these helpers say the
// same around their own code).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Four pixels of 8 or 16-bit channels as floats.
template <typename Channel>
TESSARY_WIDEST_LANES __m512 loadQuad(const Channel* s)
{
    __m512i wholes;
    if constexpr (sizeof(Channel) == 1)
        wholes = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    else
        wholes = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    return _mm512_cvtepi32_ps(wholes);
}

// Four pixels' lanes, each a whole number within the channel's range, as 8 or 16-bit channels.
template <typename Channel>
TESSARY_WIDEST_LANES void storeQuad(Channel* d, __m512i wholes)
{
    // Narrowing with saturation leaves a value already in range as it is.
    if constexpr (sizeof(Channel) == 1)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm512_cvtusepi32_epi8(wholes));
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm512_cvtusepi32_epi16(wholes));
}

#pragma GCC diagnostic pop

// Each pixel's alpha (lane 3 of its four) in all four of its lanes.
TESSARY_WIDEST_LANES __m512 quadAlphas(__m512 v)
{
    return _mm512_permute_ps(v, 0xff);
}

// The lanes that hold alpha: 3, 7, 11 and 15.
constexpr __mmask16 kQuadAlphaLanes = 0x8888;

} // namespace PixelLanes
