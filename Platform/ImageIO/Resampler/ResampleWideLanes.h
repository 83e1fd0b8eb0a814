#pragma once
// The 256-bit pieces of the resampler's row loops that the 512-bit form also ends its rows with: a
// row loaded two pixels at a time, and output pixels filtered across in pairs (the pixels past the
// last group of four). Compiled for AVX2 wherever they are inlined (TESSARY_WIDE_LANES).

#include "Platform/ImageIO/PixelPairs.h"
#include "Platform/ImageIO/Resampler/ResampleTaps.h"
#include "Platform/ImageIO/Picture.h"

#include <limits>

namespace Resampler {

// Pixels x... of a row (`s` at pixel x) loaded two at a time, the last one alone. A pixel's alpha
// over the maximum is exactly 1 when it is opaque, so multiplying both pixels of a pair leaves an
// opaque one as it was.
template <typename Channel>
TESSARY_WIDE_LANES void loadPairsFrom(const Channel* s, int x, int width, bool straight, float* out)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    for (; x + 2 <= width; x += 2, s += 8) {
        Pixels v = loadChannels(s);
        // Opaque pixels are their own premultiplied form: a pair of them is left as it is.
        if (straight && _mm256_movemask_ps(__m256(alphas(v) < splatPixels(max))) != 0) {
            const Pixels a = alphas(v) / splatPixels(max);
            v *= __builtin_shufflevector(a, splatPixels(1.f), 0, 1, 2, 11, 4, 5, 6, 15);
        }
        storePixels(out + 4 * x, v);
    }
    if (x < width) {
        Pixel v = __builtin_convertvector((Whole{ s[0], s[1], s[2], s[3] }), Pixel);
        if (straight && v[3] < max) {
            const float a = v[3] / max;
            v *= Pixel{ a, a, a, 1.f };
        }
        store(out + 4 * x, v);
    }
}

// Two neighbouring weights w[0], w[1] as one pair's factors: w[0] four times, then w[1] four times
// (one load of both, one shuffle).
TESSARY_WIDE_LANES PixelLanes::Pixels pairedWeights(const float* w)
{
    const __m256 both = _mm256_castpd_ps(_mm256_broadcast_sd(reinterpret_cast<const double*>(w)));
    return PixelLanes::Pixels(_mm256_permutevar_ps(both, _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1)));
}

// Output pixel pair `pair` filtered across from the padded source row into m.
TESSARY_WIDE_LANES void filterPair(const GroupedTaps& pairs, const float* source, float* m, size_t pair)
{
    using namespace PixelLanes;
    const int n = pairs.count;
    const float* w = &pairs.weights[pair * 2 * size_t(n)];
    const float* s = source + 4 * qsizetype(pairs.base[pair]);
    Pixels a = splatPixels(0.f);
    for (int k = 0; k < n; ++k)
        a += pairedWeights(w + 2 * k) * loadPixels(s + 4 * k);
    storePixels(m + 8 * pair, a);
}

// Pairs pair...pair + 3 the same way: four sums that do not wait on each other, each lane in the
// order of its own pixel's taps (written out, so that the four sums stay in registers).
TESSARY_WIDE_LANES void filterFourPairs(const GroupedTaps& pairs, const float* source, float* m, size_t pair)
{
    using namespace PixelLanes;
    const int n = pairs.count;
    const size_t stride = 2 * size_t(n);
    const float* w0 = &pairs.weights[pair * stride];
    const float* w1 = w0 + stride;
    const float* w2 = w1 + stride;
    const float* w3 = w2 + stride;
    const float* s0 = source + 4 * qsizetype(pairs.base[pair]);
    const float* s1 = source + 4 * qsizetype(pairs.base[pair + 1]);
    const float* s2 = source + 4 * qsizetype(pairs.base[pair + 2]);
    const float* s3 = source + 4 * qsizetype(pairs.base[pair + 3]);
    Pixels a0 = splatPixels(0.f), a1 = a0, a2 = a0, a3 = a0;
    for (int k = 0; k < n; ++k) {
        a0 += pairedWeights(w0 + 2 * k) * loadPixels(s0 + 4 * k);
        a1 += pairedWeights(w1 + 2 * k) * loadPixels(s1 + 4 * k);
        a2 += pairedWeights(w2 + 2 * k) * loadPixels(s2 + 4 * k);
        a3 += pairedWeights(w3 + 2 * k) * loadPixels(s3 + 4 * k);
    }
    float* out = m + 8 * pair;
    storePixels(out, a0);
    storePixels(out + 8, a1);
    storePixels(out + 16, a2);
    storePixels(out + 24, a3);
}

// The source row after the one being filtered, asked for from memory while the filter works, so
// that its load does not wait on memory: the picture is far larger than the caches, and the
// processor's own look-ahead stops while the filter reads no new memory.
struct NextRow {
    const char* row = nullptr;
    size_t bytes = 0;
    size_t fetched = 0;

    NextRow(const Picture& picture, int y)
    {
        if (y + 1 < picture.height) {
            row = reinterpret_cast<const char*>(picture.row(y + 1));
            bytes = size_t(picture.width) * size_t(picture.bytesPerPixel());
        }
    }
    // The row's first done / of bytes, when done of of the filter's steps are done.
    TESSARY_LANES void fetchUpTo(size_t done, size_t of)
    {
        const size_t upTo = bytes * done / of;
        for (; fetched < upTo; fetched += 64)
            _mm_prefetch(row + fetched, _MM_HINT_T0);
    }
};

// Output pixels firstPixel... of the row filtered across from the padded source row into m
// (firstPixel even): in pairs, four pairs at a time (the adds of one sum wait on each other, those
// of four do not), an odd last pixel alone.
TESSARY_WIDE_LANES void filterPairsAndLast(const Across& taps, const float* source, float* m, int firstPixel, int width,
                                           NextRow* next = nullptr)
{
    using namespace PixelLanes;
    const size_t pairCount = size_t(width) / 2;
    size_t pair = size_t(firstPixel) / 2;
    for (; pair + 4 <= pairCount; pair += 4) {
        filterFourPairs(taps.pairs, source, m, pair);
        if (next)
            next->fetchUpTo(pair + 4, pairCount);
    }
    for (; pair < pairCount; ++pair)
        filterPair(taps.pairs, source, m, pair);
    const Taps& across = taps.taps;
    for (int x = int(2 * pairCount); x < width; ++x) {
        const float* w = &across.weights[across.offset[size_t(x)]];
        const float* s = source + 4 * size_t(across.first[size_t(x)]);
        Pixel acc = splat(0.f);
        for (int k = 0; k < across.count[size_t(x)]; ++k, s += 4)
            acc += splat(w[k]) * load(s);
        store(m + 4 * x, acc);
    }
}

}
