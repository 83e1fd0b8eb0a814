#pragma once
// 512-bit operations for the TESSARY_WIDEST forms of the picture steps' loops. Each is the
// instruction of the intrinsic of the same name, written as its zero-masked form with every lane
// chosen: GCC 12's plain forms start from an undefined register, which its -Wmaybe-uninitialized
// reports in every function that inlines them.

#include "Platform/ImageIO/PixelLanes.h"

#include <immintrin.h>

namespace WidestLanes {

constexpr __mmask16 every16 = 0xffff;
constexpr __mmask32 every32 = 0xffffffffu;
constexpr __mmask64 every64 = ~__mmask64(0);

// (a > b) ? a : b and (a < b) ? a : b per lane, as the instructions order them.
TESSARY_WIDEST_LANES __m512 max(__m512 a, __m512 b)
{
    return _mm512_maskz_max_ps(every16, a, b);
}

TESSARY_WIDEST_LANES __m512 min(__m512 a, __m512 b)
{
    return _mm512_maskz_min_ps(every16, a, b);
}

TESSARY_WIDEST_LANES __m512i truncated(__m512 v)
{
    return _mm512_maskz_cvttps_epi32(every16, v);
}

TESSARY_WIDEST_LANES __m512 floats(__m512i v)
{
    return _mm512_maskz_cvtepi32_ps(every16, v);
}

TESSARY_WIDEST_LANES __m512i widenedBytes(__m128i v)
{
    return _mm512_maskz_cvtepu8_epi32(every16, v);
}

TESSARY_WIDEST_LANES __m512i widenedWords(__m256i v)
{
    return _mm512_maskz_cvtepu16_epi32(every16, v);
}

// Sixteen 32-bit lanes narrowed to bytes or words, saturated to their range.
TESSARY_WIDEST_LANES __m128i narrowedToBytes(__m512i v)
{
    return _mm512_maskz_cvtusepi32_epi8(every16, v);
}

TESSARY_WIDEST_LANES __m256i narrowedToWords(__m512i v)
{
    return _mm512_maskz_cvtusepi32_epi16(every16, v);
}

TESSARY_WIDEST_LANES __m512i permutedBytes(__m512i indexes, __m512i v)
{
    return _mm512_maskz_permutexvar_epi8(every64, indexes, v);
}

TESSARY_WIDEST_LANES __m512i permutedWords(__m512i indexes, __m512i v)
{
    return _mm512_maskz_permutexvar_epi16(every32, indexes, v);
}

} // namespace WidestLanes
