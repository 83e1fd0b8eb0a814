#pragma once
// Four pixels of four 8-bit samples in one 128-bit value, for the TESSARY_WIDE forms of the loops
// that scale colour by a pixel's fourth sample (premultiplying by alpha, CMYK's ink by its black).

#include "Platform/ImageIO/PixelLanes.h"

#include <immintrin.h>

namespace ByteLanes {

// The first three samples of each pixel times its fourth, over 255, rounded: (s * f + 127) / 255,
// exactly, since the product and its half fit 16 bits and t / 255 is (t * 0x8081) >> 23 for every
// t below 2^16. Each fourth sample comes out as its own square over 255, for the caller to replace.
TESSARY_WIDE_LANES __m128i timesFourth(__m128i v)
{
    const __m128i fourths = _mm_shuffle_epi8(v, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const auto half = [](__m128i samples, __m128i factors) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(samples, factors), _mm_set1_epi16(127));
        return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(0x8081))), 7);
    };
    const __m128i low = half(_mm_cvtepu8_epi16(v), _mm_cvtepu8_epi16(fourths));
    const __m128i high = half(_mm_cvtepu8_epi16(_mm_srli_si128(v, 8)), _mm_cvtepu8_epi16(_mm_srli_si128(fourths, 8)));
    return _mm_packus_epi16(low, high);
}

// The fourth byte of each pixel.
inline __m128i fourthLanes()
{
    return _mm_setr_epi8(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
}

}
