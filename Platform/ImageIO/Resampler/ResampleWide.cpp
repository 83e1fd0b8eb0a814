// The 256-bit (AVX2) form of the resampler's row loops: two pixels a vector. Every function here
// carries its target (TESSARY_WIDE: AVX2, no fused multiply-add), so each lane makes the plain
// form's products and sums in their order and the bytes are the plain form's.
#include "Platform/ImageIO/Resampler/ResamplePixel.h"
#include "Platform/ImageIO/Resampler/ResampleRows.h"
#include "Platform/ImageIO/Resampler/ResampleWideLanes.h"

namespace Resampler {

namespace {

// The plain form's loadRow two pixels at a time.
template <typename Channel>
TESSARY_WIDE_LANES void loadRowInPairs(const Picture& p, int y, float* out)
{
    // The picture's fields read once: the stores are byte copies, after which the compiler would
    // read them again on every pair.
    loadPairsFrom(reinterpret_cast<const Channel*>(p.row(y)), 0, p.width, !p.premultiplied, out);
}

// x < floor ? floor : x and ceiling < x ? ceiling : x, lane for lane (zeros of either sign
// included): the maximum of (a, b) is a > b ? a : b and the minimum a < b ? a : b, one instruction
// each, where the compiler makes each choice a compare and a blend.
TESSARY_WIDE_LANES PixelLanes::Pixels atLeast(PixelLanes::Pixels floor, PixelLanes::Pixels x)
{
    return PixelLanes::Pixels(_mm256_max_ps(__m256(floor), __m256(x)));
}

TESSARY_WIDE_LANES PixelLanes::Pixels atMost(PixelLanes::Pixels ceiling, PixelLanes::Pixels x)
{
    return PixelLanes::Pixels(_mm256_min_ps(__m256(ceiling), __m256(x)));
}

// The plain form's storePixel on two pixels: alpha clamped to the channel's range, colour
// divided by it back to straight form (none where alpha is 0; by exactly 1 where it is full),
// clamped to 0...alpha (premultiplied) or 0...max, and rounded.
template <typename Channel>
TESSARY_WIDE_LANES void storeTwo(Channel* d, PixelLanes::Pixels v, bool premultiplied, float max)
{
    using namespace PixelLanes;
    const Pixels zero = splatPixels(0.f), top = splatPixels(max);
    Pixels alpha = atMost(top, atLeast(zero, alphas(v)));
    // Both pixels opaque (the common case) would be divided by exactly 1: left as they are.
    if (!premultiplied && _mm256_movemask_ps(__m256(alpha < top)) != 0) {
        const Pixels a = alpha / top;
        v = alpha <= zero ? zero : v / __builtin_shufflevector(a, splatPixels(1.f), 0, 1, 2, 11, 4, 5, 6, 15);
    }
    const Pixels ceiling = premultiplied ? alpha : top;
    v = atMost(ceiling, atLeast(zero, v));
    v = __builtin_shufflevector(v, alpha, 0, 1, 2, 11, 4, 5, 6, 15);
    storeChannels(d, __builtin_convertvector(v + splatPixels(0.5f), Wholes));
}

// The plain form's storeRow sixteen pixels at a time, on 256-bit vectors.
template <typename Channel>
TESSARY_WIDE void storeRowWide(const Rows& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    // Read once: after each store of bytes the compiler would read them again.
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    int x = 0;
    // Sixteen pixels at a time: eight sums of two pixels that do not wait on each other (the filtered
    // rows mostly come from beyond the nearest caches, so more loads in flight pay), each lane in the
    // order of one pixel's own sum.
    for (; x + 16 <= width; x += 16, d += 64) {
        const size_t at = size_t(x) * 4;
        Pixels a0 = splatPixels(0.f), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
        for (int k = 0; k < count; ++k) {
            const Pixels w = splatPixels(weights[k]);
            const float* m = taps[k] + at;
            a0 += w * loadPixels(m);
            a1 += w * loadPixels(m + 8);
            a2 += w * loadPixels(m + 16);
            a3 += w * loadPixels(m + 24);
            a4 += w * loadPixels(m + 32);
            a5 += w * loadPixels(m + 40);
            a6 += w * loadPixels(m + 48);
            a7 += w * loadPixels(m + 56);
        }
        storeTwo(d, a0, premultiplied, max);
        storeTwo(d + 8, a1, premultiplied, max);
        storeTwo(d + 16, a2, premultiplied, max);
        storeTwo(d + 24, a3, premultiplied, max);
        storeTwo(d + 32, a4, premultiplied, max);
        storeTwo(d + 40, a5, premultiplied, max);
        storeTwo(d + 48, a6, premultiplied, max);
        storeTwo(d + 56, a7, premultiplied, max);
    }
    // The last pixels (fewer than sixteen) one at a time.
    for (; x < width; ++x, d += 4)
        storeSummed(d, taps, weights, count, size_t(x) * 4, premultiplied, max);
}

// Source row y loaded and filtered across into m, on 256-bit vectors: two output pixels per vector,
// four such pairs at a time (the adds of one sum wait on each other, those of four do not), an odd
// last pixel alone.
template <typename Channel>
TESSARY_WIDE void filterRowWide(const Picture& picture, int y, const Across& taps, float* source, float* m, int width)
{
    using namespace PixelLanes;
    loadRowInPairs<Channel>(picture, y, source);
    NextRow next(picture, y);
    filterPairsAndLast(taps, source, m, 0, width, &next);
}

// Pairs pair...pair + 3 of two source rows at once (filterFourPairs on each), each weight loaded
// and spread once for both rows; each row's sums are exactly filterFourPairs'.
TESSARY_WIDE_LANES void filterFourPairsOfTwo(const GroupedTaps& pairs, const float* source, const float* source2,
                                             float* m, float* m2, size_t pair)
{
    using namespace PixelLanes;
    const int n = pairs.count;
    const size_t stride = 2 * size_t(n);
    const float* w0 = &pairs.weights[pair * stride];
    const float* w1 = w0 + stride;
    const float* w2 = w1 + stride;
    const float* w3 = w2 + stride;
    const qsizetype b0 = 4 * qsizetype(pairs.base[pair]), b1 = 4 * qsizetype(pairs.base[pair + 1]);
    const qsizetype b2 = 4 * qsizetype(pairs.base[pair + 2]), b3 = 4 * qsizetype(pairs.base[pair + 3]);
    Pixels a0 = splatPixels(0.f), a1 = a0, a2 = a0, a3 = a0;
    Pixels c0 = a0, c1 = a0, c2 = a0, c3 = a0;
    for (int k = 0; k < n; ++k) {
        const qsizetype at = 4 * qsizetype(k);
        const Pixels v0 = pairedWeights(w0 + 2 * k), v1 = pairedWeights(w1 + 2 * k);
        const Pixels v2 = pairedWeights(w2 + 2 * k), v3 = pairedWeights(w3 + 2 * k);
        a0 += v0 * loadPixels(source + b0 + at);
        c0 += v0 * loadPixels(source2 + b0 + at);
        a1 += v1 * loadPixels(source + b1 + at);
        c1 += v1 * loadPixels(source2 + b1 + at);
        a2 += v2 * loadPixels(source + b2 + at);
        c2 += v2 * loadPixels(source2 + b2 + at);
        a3 += v3 * loadPixels(source + b3 + at);
        c3 += v3 * loadPixels(source2 + b3 + at);
    }
    float* out = m + 8 * pair;
    storePixels(out, a0);
    storePixels(out + 8, a1);
    storePixels(out + 16, a2);
    storePixels(out + 24, a3);
    float* out2 = m2 + 8 * pair;
    storePixels(out2, c0);
    storePixels(out2 + 8, c1);
    storePixels(out2 + 16, c2);
    storePixels(out2 + 24, c3);
}

// Source rows y and y + 1 (which the picture has) loaded and filtered across into m and m2, as
// filterRowWide does each, the pairs of both rows in one pass.
template <typename Channel>
TESSARY_WIDE void filterTwoRowsWide(const Picture& picture, int y, const Across& taps, float* source, float* source2,
                                    float* m, float* m2, int width)
{
    loadRowInPairs<Channel>(picture, y, source);
    loadRowInPairs<Channel>(picture, y + 1, source2);
    const size_t pairCount = size_t(width) / 2;
    size_t pair = 0;
    // The two rows after these, asked for from memory while these are filtered.
    NextRow next(picture, y + 1), after(picture, y + 2);
    for (; pair + 4 <= pairCount; pair += 4) {
        filterFourPairsOfTwo(taps.pairs, source, source2, m, m2, pair);
        next.fetchUpTo(pair + 4, pairCount);
        after.fetchUpTo(pair + 4, pairCount);
    }
    filterPairsAndLast(taps, source, m, int(2 * pair), width);
    filterPairsAndLast(taps, source2, m2, int(2 * pair), width);
}

}

RowLoops wideLoops(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return { &filterRowWide<quint16>, &storeRowWide<quint16>, &filterTwoRowsWide<quint16> };
    return { &filterRowWide<uchar>, &storeRowWide<uchar>, &filterTwoRowsWide<uchar> };
}

}
