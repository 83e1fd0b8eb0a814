// The 512-bit (AVX-512) form of the resampler's row loops: four pixels a vector, and two output rows
// at once where their taps overlap. Every function here carries its target (TESSARY_WIDEST:
// AVX-512, nothing contracted into fused multiply-adds), so each lane makes the plain form's
// products and sums in their order and the bytes are the plain form's. Where its loops differ from
// the 256-bit form's only by the lane width, they are not one template over it because such a shared
// loop, measured, ran 8 % more instructions.
#include "Platform/ImageIO/PixelQuads.h"
#include "Platform/ImageIO/Resampler/ResamplePixel.h"
#include "Platform/ImageIO/Resampler/ResampleRows.h"
#include "Platform/ImageIO/Resampler/ResampleWideLanes.h"

namespace Resampler {

namespace {

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value, which its
// warnings take for a variable read before it is set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The 256-bit form's storeTwo (ResampleWide.cpp) on four pixels.
template <typename Channel>
TESSARY_WIDEST_LANES void storeFour(Channel* d, __m512 v, bool premultiplied, float max)
{
    using namespace PixelLanes;
    const __m512 zero = _mm512_setzero_ps(), top = _mm512_set1_ps(max);
    // The clamps as storeTwo's (atLeast, atMost).
    __m512 alpha = quadAlphas(v);
    alpha = _mm512_max_ps(zero, alpha);
    alpha = _mm512_min_ps(top, alpha);
    // Four pixels opaque would be divided by exactly 1: left as they are.
    if (!premultiplied && _mm512_cmp_ps_mask(alpha, top, _CMP_LT_OQ) != 0) {
        const __m512 a = _mm512_div_ps(alpha, top);
        const __m512 divided = _mm512_div_ps(v, _mm512_mask_blend_ps(kQuadAlphaLanes, a, _mm512_set1_ps(1.f)));
        v = _mm512_mask_mov_ps(divided, _mm512_cmp_ps_mask(alpha, zero, _CMP_LE_OQ), zero);
    }
    const __m512 ceiling = premultiplied ? alpha : top;
    v = _mm512_max_ps(zero, v);
    v = _mm512_min_ps(ceiling, v);
    v = _mm512_mask_blend_ps(kQuadAlphaLanes, v, alpha);
    storeQuad(d, _mm512_cvttps_epi32(_mm512_add_ps(v, _mm512_set1_ps(0.5f))));
}

// Pixels x... of output row y (fewer than 32), as storeRowWidest ends a row: four pixels at a time,
// then the last ones (fewer than four) alone.
template <typename Channel>
TESSARY_WIDEST_LANES void storeRowWidestFrom(const Rows& p, int y, int x, const float* const* taps, const float* weights,
                                             int count)
{
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y)) + 4 * qsizetype(x);
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    for (; x + 4 <= width; x += 4, d += 16) {
        const size_t at = size_t(x) * 4;
        __m512 a = _mm512_setzero_ps();
        for (int k = 0; k < count; ++k)
            a = _mm512_add_ps(a, _mm512_mul_ps(_mm512_set1_ps(weights[k]), _mm512_loadu_ps(taps[k] + at)));
        storeFour(d, a, premultiplied, max);
    }
    for (; x < width; ++x, d += 4)
        storeSummed(d, taps, weights, count, size_t(x) * 4, premultiplied, max);
}

// storeRow thirty-two pixels at a time, on 512-bit vectors: eight sums of four pixels that do not
// wait on each other, each lane in the order of one pixel's own sum; then four pixels at a time, and
// the last ones (fewer than four) alone.
template <typename Channel>
TESSARY_WIDEST void storeRowWidest(const Rows& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    // Read once: the stores are byte copies, after which the compiler would read them again.
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    int x = 0;
    for (; x + 32 <= width; x += 32, d += 128) {
        const size_t at = size_t(x) * 4;
        __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
        for (int k = 0; k < count; ++k) {
            const __m512 w = _mm512_set1_ps(weights[k]);
            const float* m = taps[k] + at;
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(w, _mm512_loadu_ps(m)));
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(w, _mm512_loadu_ps(m + 16)));
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(w, _mm512_loadu_ps(m + 32)));
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(w, _mm512_loadu_ps(m + 48)));
            a4 = _mm512_add_ps(a4, _mm512_mul_ps(w, _mm512_loadu_ps(m + 64)));
            a5 = _mm512_add_ps(a5, _mm512_mul_ps(w, _mm512_loadu_ps(m + 80)));
            a6 = _mm512_add_ps(a6, _mm512_mul_ps(w, _mm512_loadu_ps(m + 96)));
            a7 = _mm512_add_ps(a7, _mm512_mul_ps(w, _mm512_loadu_ps(m + 112)));
        }
        storeFour(d, a0, premultiplied, max);
        storeFour(d + 16, a1, premultiplied, max);
        storeFour(d + 32, a2, premultiplied, max);
        storeFour(d + 48, a3, premultiplied, max);
        storeFour(d + 64, a4, premultiplied, max);
        storeFour(d + 80, a5, premultiplied, max);
        storeFour(d + 96, a6, premultiplied, max);
        storeFour(d + 112, a7, premultiplied, max);
    }
    storeRowWidestFrom<Channel>(p, y, x, taps, weights, count);
}

// Step k of one output row's sums over 32 pixels (eight vectors of four) from the filtered row m.
TESSARY_WIDEST_LANES void addThirtyTwo(__m512 (&a)[8], __m512 w, const float* m)
{
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        a[j] = _mm512_add_ps(a[j], _mm512_mul_ps(w, _mm512_loadu_ps(m + 16 * j)));
}

template <typename Channel>
TESSARY_WIDEST_LANES void storeThirtyTwo(Channel* d, const __m512 (&a)[8], bool premultiplied, float max)
{
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        storeFour(d + 16 * j, a[j], premultiplied, max);
}

// Output rows y and y + 1 as storeRowWidest makes each. Row y's filtered rows are taps[0, count),
// row y + 1's taps[shift, shift + count2), starting within row y's and ending at or after them: the
// rows both read are loaded once for both. Each sum still adds its own row's taps in their order.
template <typename Channel>
TESSARY_WIDEST void storeTwoRowsWidest(const Rows& p, int y, const float* const* taps, const float* weights, int count,
                                       const float* weights2, int count2, int shift)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    auto* d2 = reinterpret_cast<Channel*>(p.row(y + 1));
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    int x = 0;
    for (; x + 32 <= width; x += 32, d += 128, d2 += 128) {
        const size_t at = size_t(x) * 4;
        __m512 a[8], c[8];
        for (int j = 0; j < 8; ++j)
            a[j] = c[j] = _mm512_setzero_ps();
        int k = 0;
        for (; k < shift; ++k)
            addThirtyTwo(a, _mm512_set1_ps(weights[k]), taps[k] + at);
        for (; k < count; ++k) {
            const float* m = taps[k] + at;
            const __m512 w = _mm512_set1_ps(weights[k]), w2 = _mm512_set1_ps(weights2[k - shift]);
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j) {
                const __m512 v = _mm512_loadu_ps(m + 16 * j);
                a[j] = _mm512_add_ps(a[j], _mm512_mul_ps(w, v));
                c[j] = _mm512_add_ps(c[j], _mm512_mul_ps(w2, v));
            }
        }
        for (; k < shift + count2; ++k)
            addThirtyTwo(c, _mm512_set1_ps(weights2[k - shift]), taps[k] + at);
        storeThirtyTwo(d, a, premultiplied, max);
        storeThirtyTwo(d2, c, premultiplied, max);
    }
    storeRowWidestFrom<Channel>(p, y, x, taps, weights, count);
    storeRowWidestFrom<Channel>(p, y + 1, x, taps + shift, weights2, count2);
}

// A source row loaded as the 256-bit form's loadRowInPairs loads it, four pixels at a time on
// 512-bit vectors; the last pixels (fewer than four) two at a time and alone (loadPairsFrom).
template <typename Channel>
TESSARY_WIDEST_LANES void loadRowInFours(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const float max = float(std::numeric_limits<Channel>::max());
    // Read once: the stores are byte copies, after which the compiler would read them again.
    const int width = p.width;
    const bool straight = !p.premultiplied;
    const __m512 top = _mm512_set1_ps(max);
    int x = 0;
    for (; x + 4 <= width; x += 4, s += 16) {
        __m512 v = loadQuad(s);
        // Four opaque pixels are their own premultiplied form, as a pair of them in loadRowInPairs.
        const __m512 alpha = quadAlphas(v);
        if (straight && _mm512_cmp_ps_mask(alpha, top, _CMP_LT_OQ) != 0) {
            const __m512 a = _mm512_div_ps(alpha, top);
            v = _mm512_mul_ps(v, _mm512_mask_blend_ps(kQuadAlphaLanes, a, _mm512_set1_ps(1.f)));
        }
        _mm512_storeu_ps(out + 4 * x, v);
    }
    loadPairsFrom(s, x, width, straight, out);
}

// Four neighbouring weights w[0...3] as one group's factors: each four times, in order.
TESSARY_WIDEST_LANES __m512 groupedWeights(const float* w)
{
    const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    return _mm512_permutexvar_ps(spread, _mm512_castps128_ps512(_mm_loadu_ps(w)));
}

// Output pixels 4i...4i + 3 of groups group...group + 3 filtered across from the padded source row
// into m: four sums that do not wait on each other, each lane in the order of its own pixel's taps.
TESSARY_WIDEST_LANES void filterFourFours(const GroupedTaps& fours, const float* source, float* m, size_t group)
{
    const int n = fours.count;
    const size_t stride = 4 * size_t(n);
    const float* w0 = &fours.weights[group * stride];
    const float* w1 = w0 + stride;
    const float* w2 = w1 + stride;
    const float* w3 = w2 + stride;
    const float* s0 = source + 4 * qsizetype(fours.base[group]);
    const float* s1 = source + 4 * qsizetype(fours.base[group + 1]);
    const float* s2 = source + 4 * qsizetype(fours.base[group + 2]);
    const float* s3 = source + 4 * qsizetype(fours.base[group + 3]);
    __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    for (int k = 0; k < n; ++k) {
        a0 = _mm512_add_ps(a0, _mm512_mul_ps(groupedWeights(w0 + 4 * k), _mm512_loadu_ps(s0 + 4 * k)));
        a1 = _mm512_add_ps(a1, _mm512_mul_ps(groupedWeights(w1 + 4 * k), _mm512_loadu_ps(s1 + 4 * k)));
        a2 = _mm512_add_ps(a2, _mm512_mul_ps(groupedWeights(w2 + 4 * k), _mm512_loadu_ps(s2 + 4 * k)));
        a3 = _mm512_add_ps(a3, _mm512_mul_ps(groupedWeights(w3 + 4 * k), _mm512_loadu_ps(s3 + 4 * k)));
    }
    float* out = m + 16 * group;
    _mm512_storeu_ps(out, a0);
    _mm512_storeu_ps(out + 16, a1);
    _mm512_storeu_ps(out + 32, a2);
    _mm512_storeu_ps(out + 48, a3);
}

// One group of four the same way.
TESSARY_WIDEST_LANES void filterFour(const GroupedTaps& fours, const float* source, float* m, size_t group)
{
    const int n = fours.count;
    const float* w = &fours.weights[group * 4 * size_t(n)];
    const float* s = source + 4 * qsizetype(fours.base[group]);
    __m512 a = _mm512_setzero_ps();
    for (int k = 0; k < n; ++k)
        a = _mm512_add_ps(a, _mm512_mul_ps(groupedWeights(w + 4 * k), _mm512_loadu_ps(s + 4 * k)));
    _mm512_storeu_ps(m + 16 * group, a);
}

// Source row y loaded and filtered across into m, on 512-bit vectors: four output pixels per
// vector, four such groups at a time; the last pixels (fewer than four) in pairs and alone
// (filterPairsAndLast).
template <typename Channel>
TESSARY_WIDEST void filterRowWidest(const Picture& picture, int y, const Across& taps, float* source, float* m, int width)
{
    loadRowInFours<Channel>(picture, y, source);
    const size_t groups = size_t(width) / 4;
    size_t group = 0;
    NextRow next(picture, y);
    for (; group + 4 <= groups; group += 4) {
        filterFourFours(taps.fours, source, m, group);
        next.fetchUpTo(group + 4, groups);
    }
    for (; group < groups; ++group)
        filterFour(taps.fours, source, m, group);
    filterPairsAndLast(taps, source, m, int(4 * groups), width);
}

// Groups group...group + 3 of two source rows at once (filterFourFours on each): each weight is
// loaded and spread once for both rows, which halves the weights read from beyond the nearest cache
// (they are the same for every row) and their spreading. Each row's sums are exactly filterFourFours'.
TESSARY_WIDEST_LANES void filterFourFoursOfTwo(const GroupedTaps& fours, const float* source, const float* source2,
                                               float* m, float* m2, size_t group)
{
    const int n = fours.count;
    const size_t stride = 4 * size_t(n);
    const float* w0 = &fours.weights[group * stride];
    const float* w1 = w0 + stride;
    const float* w2 = w1 + stride;
    const float* w3 = w2 + stride;
    const qsizetype b0 = 4 * qsizetype(fours.base[group]), b1 = 4 * qsizetype(fours.base[group + 1]);
    const qsizetype b2 = 4 * qsizetype(fours.base[group + 2]), b3 = 4 * qsizetype(fours.base[group + 3]);
    __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    __m512 c0 = a0, c1 = a0, c2 = a0, c3 = a0;
    for (int k = 0; k < n; ++k) {
        const qsizetype at = 4 * qsizetype(k);
        const __m512 v0 = groupedWeights(w0 + at), v1 = groupedWeights(w1 + at);
        const __m512 v2 = groupedWeights(w2 + at), v3 = groupedWeights(w3 + at);
        a0 = _mm512_add_ps(a0, _mm512_mul_ps(v0, _mm512_loadu_ps(source + b0 + at)));
        c0 = _mm512_add_ps(c0, _mm512_mul_ps(v0, _mm512_loadu_ps(source2 + b0 + at)));
        a1 = _mm512_add_ps(a1, _mm512_mul_ps(v1, _mm512_loadu_ps(source + b1 + at)));
        c1 = _mm512_add_ps(c1, _mm512_mul_ps(v1, _mm512_loadu_ps(source2 + b1 + at)));
        a2 = _mm512_add_ps(a2, _mm512_mul_ps(v2, _mm512_loadu_ps(source + b2 + at)));
        c2 = _mm512_add_ps(c2, _mm512_mul_ps(v2, _mm512_loadu_ps(source2 + b2 + at)));
        a3 = _mm512_add_ps(a3, _mm512_mul_ps(v3, _mm512_loadu_ps(source + b3 + at)));
        c3 = _mm512_add_ps(c3, _mm512_mul_ps(v3, _mm512_loadu_ps(source2 + b3 + at)));
    }
    float* out = m + 16 * group;
    _mm512_storeu_ps(out, a0);
    _mm512_storeu_ps(out + 16, a1);
    _mm512_storeu_ps(out + 32, a2);
    _mm512_storeu_ps(out + 48, a3);
    float* out2 = m2 + 16 * group;
    _mm512_storeu_ps(out2, c0);
    _mm512_storeu_ps(out2 + 16, c1);
    _mm512_storeu_ps(out2 + 32, c2);
    _mm512_storeu_ps(out2 + 48, c3);
}

// Source rows y and y + 1 (which the picture has) loaded and filtered across into m and m2, as
// filterRowWidest does each, the groups of four of both rows in one pass.
template <typename Channel>
TESSARY_WIDEST void filterTwoRowsWidest(const Picture& picture, int y, const Across& taps, float* source, float* source2,
                                        float* m, float* m2, int width)
{
    loadRowInFours<Channel>(picture, y, source);
    loadRowInFours<Channel>(picture, y + 1, source2);
    const size_t groups = size_t(width) / 4;
    size_t group = 0;
    // The two rows after these, asked for from memory while these are filtered.
    NextRow next(picture, y + 1), after(picture, y + 2);
    for (; group + 4 <= groups; group += 4) {
        filterFourFoursOfTwo(taps.fours, source, source2, m, m2, group);
        next.fetchUpTo(group + 4, groups);
        after.fetchUpTo(group + 4, groups);
    }
    for (; group < groups; ++group) {
        filterFour(taps.fours, source, m, group);
        filterFour(taps.fours, source2, m2, group);
    }
    filterPairsAndLast(taps, source, m, int(4 * groups), width);
    filterPairsAndLast(taps, source2, m2, int(4 * groups), width);
}

#pragma GCC diagnostic pop

}

RowLoops widestLoops(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return { &filterRowWidest<quint16>, &storeRowWidest<quint16>, &filterTwoRowsWidest<quint16>,
                 &storeTwoRowsWidest<quint16> };
    return { &filterRowWidest<uchar>, &storeRowWidest<uchar>, &filterTwoRowsWidest<uchar>, &storeTwoRowsWidest<uchar> };
}

}
