// The 256-bit (AVX2) form of the 8-bit block averages (see PngShrink.h): the same whole-number sums
// and quotients as the plain loops, on 256-bit lanes.
#include "Platform/ImageIO/Decoders/PngDirect/PngShrink.h"

#include <immintrin.h>

#include <cstring>

namespace {

// Two 8-bit RGBA pixels as whole numbers, each colour times its alpha and the alpha itself:
// r0 a0, g0 a0, b0 a0, a0, r1 a1, ... (at most 255 * 255).
TESSARY_WIDE inline __m256i weighted(const uchar* p)
{
    const __m256i samples = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    const __m256i alphas = _mm256_shuffle_epi32(samples, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i factors = _mm256_blend_epi32(alphas, _mm256_set1_epi32(1), 0x88);
    return _mm256_mullo_epi32(samples, factors);
}

TESSARY_WIDE inline __m128i weightedOne(const uchar* p)
{
    int pixel;
    std::memcpy(&pixel, p, sizeof pixel);
    const __m128i samples = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(pixel));
    const __m128i alphas = _mm_shuffle_epi32(samples, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_mullo_epi32(samples, _mm_blend_epi32(alphas, _mm_set1_epi32(1), 0x8));
}

}

TESSARY_WIDE void PngDirect::addRowWide(const uchar* row, int width, int k, quint32* sums, int outWidth)
{
    const uchar* p = row;
    for (int outX = 0, x = 0; outX < outWidth; ++outX) {
        const int end = qMin(x + k, width);
        __m256i pairs = _mm256_setzero_si256();
        for (; x + 2 <= end; x += 2, p += 8)
            pairs = _mm256_add_epi32(pairs, weighted(p));
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
        if (x < end) {
            sum = _mm_add_epi32(sum, weightedOne(p));
            ++x;
            p += 4;
        }
        auto* to = reinterpret_cast<__m128i*>(sums + 4 * size_t(outX));
        _mm_storeu_si128(to, _mm_add_epi32(_mm_loadu_si128(to), sum));
    }
}

// Each quotient in double precision, which is exact here: for whole numbers n and d below 2^32 the
// rounded n / d is never as close to the next whole number as 1 / d, so truncating it gives n / d
// rounded down.
TESSARY_WIDE void PngDirect::averageRowWide(const quint32* sums, int width, int k, int rows, uchar* out, int outWidth)
{
    for (int outX = 0; outX < outWidth; ++outX) {
        const __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * size_t(outX)));
        const int alpha = _mm_extract_epi32(sum, 3);
        const int pixels = rows * qMin(k, width - outX * k);
        // Colour: (c + alpha / 2) / alpha; alpha: (alpha + pixels / 2) / pixels.
        const __m128i halves = _mm_setr_epi32(alpha / 2, alpha / 2, alpha / 2, pixels / 2);
        const __m128i divisors = _mm_setr_epi32(alpha, alpha, alpha, pixels);
        const __m256d quotients = _mm256_div_pd(_mm256_cvtepi32_pd(_mm_add_epi32(sum, halves)), _mm256_cvtepi32_pd(divisors));
        // Where alpha is 0 so is every colour sum: 0 / 0 converts to the lowest int, which the
        // saturating packs below make 0, no colour, as it should be.
        const __m128i averages = _mm_min_epi32(_mm256_cvttpd_epi32(quotients), _mm_set1_epi32(255));
        const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(averages, averages), _mm_setzero_si128());
        const int packed = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + 4 * size_t(outX), &packed, 4);
    }
}
