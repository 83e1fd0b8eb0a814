#include "Platform/ImageIO/Resampler.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/PixelPairs.h"
#include "Platform/ImageIO/PixelQuads.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr double kLobes = 3.0;
// The fewest output rows worth a thread of their own: each band filters the source rows its first
// output row reaches back to once more.
constexpr int minimumBandRows = 64;

double lanczos(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = M_PI * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

struct Taps {
    std::vector<int> first;     // first source index per output index
    std::vector<int> count;     // taps per output index
    std::vector<float> weights; // count[i] weights per output index, at offset[i]
    std::vector<size_t> offset;
};

Taps makeTaps(int inSize, int outSize)
{
    Taps taps;
    const double scale = double(inSize) / outSize;
    const double widen = qMax(1.0, scale);
    const double support = kLobes * widen;
    taps.first.resize(size_t(outSize));
    taps.count.resize(size_t(outSize));
    taps.offset.resize(size_t(outSize));
    for (int i = 0; i < outSize; ++i) {
        const double centre = (i + 0.5) * scale;
        const int lo = qMax(0, int(std::floor(centre - support)));
        const int hi = qMin(inSize - 1, int(std::ceil(centre + support)));
        taps.offset[size_t(i)] = taps.weights.size();
        double sum = 0;
        const size_t start = taps.weights.size();
        for (int j = lo; j <= hi; ++j) {
            const double w = lanczos((j + 0.5 - centre) / widen);
            taps.weights.push_back(float(w));
            sum += w;
        }
        if (sum != 0)
            for (size_t k = start; k < taps.weights.size(); ++k)
                taps.weights[k] = float(taps.weights[k] / sum);
        // The support's whole-pixel ends mostly reach past the filter's last lobe, where a tap
        // weighs exactly 0 (about two taps of every pixel, a fifth of the work at the scales a
        // batch meets). They are left out: a sum starts at +0 and is never -0, and adding a zero
        // of either sign to it changes nothing, so the sums keep their bits.
        size_t begin = start, end = taps.weights.size();
        while (end - begin > 1 && taps.weights[begin] == 0.f)
            ++begin;
        while (end - begin > 1 && taps.weights[end - 1] == 0.f)
            --end;
        taps.weights.erase(taps.weights.begin() + qsizetype(end), taps.weights.end());
        taps.weights.erase(taps.weights.begin() + qsizetype(start), taps.weights.begin() + qsizetype(begin));
        taps.first[size_t(i)] = lo + int(begin - start);
        taps.count[size_t(i)] = int(end - begin);
    }
    return taps;
}

// The taps of a group of neighbouring output pixels side by side, for filtering them in one vector:
// pairs (output pixels 2i and 2i + 1) on 256-bit vectors, fours on 512-bit ones. Step k of group i
// multiplies the floats from source pixel base + k on (that pixel and the next ones) by the first
// output pixel's weight for source pixel base + k, the second's for base + k + 1, and so on, or 0
// where that source pixel is not among the output pixel's taps: each lane adds its own pixel's taps
// in their order, with zeros before and after. Those add nothing: a sum starts at +0, and adding a
// zero of either sign to a sum that is not -0 leaves it as it was; such a sum never becomes -0,
// which would take two -0 terms. The steps reach at most pixels - 1 pixels before the row and
// `count` + pixels - 2 past it, where the row is padded with zeros.
struct GroupedTaps {
    int pixels = 0;             // output pixels per group
    int count = 0;              // steps of every group
    std::vector<int> base;      // per group: the source pixel of its first step (from 1 - pixels on)
    std::vector<float> weights; // pixels * count per group: the pixels' weights, step by step
};

GroupedTaps groupTaps(const Taps& taps, int pixels)
{
    GroupedTaps grouped;
    grouped.pixels = pixels;
    const size_t n = size_t(pixels);
    const size_t groups = taps.first.size() / n;
    grouped.base.resize(groups);
    for (size_t i = 0; i < groups; ++i) {
        int base = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
        // Pixel q of a group takes source pixel base + k + q at step k.
        for (size_t q = 0; q < n; ++q) {
            const int first = taps.first[n * i + q];
            base = qMin(base, first - int(q));
            last = qMax(last, first + taps.count[n * i + q] - 1 - int(q));
        }
        grouped.base[i] = base;
        grouped.count = qMax(grouped.count, last - base + 1);
    }
    grouped.weights.assign(n * groups * size_t(grouped.count), 0.f);
    for (size_t i = 0; i < n * groups; ++i) {
        const int start = taps.first[i] - grouped.base[i / n] - int(i % n);
        float* w = &grouped.weights[(i / n) * n * size_t(grouped.count) + i % n];
        for (int k = 0; k < taps.count[i]; ++k)
            w[n * size_t(start + k)] = taps.weights[taps.offset[i] + size_t(k)];
    }
    return grouped;
}

// The taps across, as they are and in the groups of the vector forms (fours only where they run).
struct Across {
    Taps taps;
    GroupedTaps pairs;
    GroupedTaps fours;
};

// Where the output rows go: the output picture's own memory, or the source's when the output is
// made over it.
struct Rows {
    uchar* first = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    bool premultiplied = false;

    explicit Rows(Picture& p)
        : first(reinterpret_cast<uchar*>(p.pixels.data()))
        , bytesPerLine(p.bytesPerLine())
        , width(p.width)
        , premultiplied(p.premultiplied)
    {
    }
    Rows(uchar* memory, const Picture& source, int width)
        : first(memory)
        , bytesPerLine(qsizetype(width) * source.bytesPerPixel())
        , width(width)
        , premultiplied(source.premultiplied)
    {
    }
    uchar* row(int y) const { return first + y * bytesPerLine; }
};

// One source row as premultiplied floats.
template <typename Channel>
void loadRow(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const float max = float(std::numeric_limits<Channel>::max());
    // Read once, as in loadRowInPairs.
    const int width = p.width;
    const bool straight = !p.premultiplied;
    for (int x = 0; x < width; ++x, s += 4) {
        Pixel v = __builtin_convertvector((Whole{ s[0], s[1], s[2], s[3] }), Pixel);
        if (straight && v[3] < max) {
            const float a = v[3] / max;
            v *= Pixel{ a, a, a, 1.f };
        }
        store(out + 4 * x, v);
    }
}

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

// loadRow two pixels at a time.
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

// storePixel on two pixels: alpha clamped to the channel's range, colour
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

// One output pixel from its premultiplied floats.
template <typename Channel>
inline void storePixel(Channel* d, PixelLanes::Pixel v, bool premultiplied, float max)
{
    using namespace PixelLanes;
    const float alpha = std::clamp(v[3], 0.f, max);
    if (!premultiplied) {
        if (alpha <= 0.f) {
            v = splat(0.f);
        } else if (alpha < max) {
            const float a = alpha / max;
            v /= Pixel{ a, a, a, 1.f };
        }
    }
    const float ceiling = premultiplied ? alpha : max;
    v = v < 0.f ? splat(0.f) : v;
    v = v > ceiling ? splat(ceiling) : v;
    v[3] = alpha;
    // Every value is clamped to 0...max above, so adding a half and truncating rounds it.
    const Whole rounded = __builtin_convertvector(v + 0.5f, Whole);
    for (int c = 0; c < 4; ++c)
        d[c] = Channel(rounded[c]);
}

// One output pixel, the vertical taps' weighted sum of the filtered rows at float `at`.
template <typename Channel>
TESSARY_LANES void storeSummed(Channel* d, const float* const* taps, const float* weights, int count, size_t at,
                               bool premultiplied, float max)
{
    using namespace PixelLanes;
    Pixel acc = splat(0.f);
    for (int k = 0; k < count; ++k)
        acc += splat(weights[k]) * load(taps[k] + at);
    storePixel(d, acc, premultiplied, max);
}

// Output row y, each pixel the vertical taps' weighted sum of the filtered rows `taps` points at.
template <typename Channel>
void storeRow(const Rows& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    // Read once, as in storeRowWide.
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    int x = 0;
    // Four pixels at a time: four sums that do not wait on each other, each in the order of one.
    for (; x + 4 <= width; x += 4, d += 16) {
        const size_t at = size_t(x) * 4;
        Pixel a0 = splat(0.f), a1 = a0, a2 = a0, a3 = a0;
        for (int k = 0; k < count; ++k) {
            const Pixel w = splat(weights[k]);
            const float* m = taps[k] + at;
            a0 += w * load(m);
            a1 += w * load(m + 4);
            a2 += w * load(m + 8);
            a3 += w * load(m + 12);
        }
        storePixel(d, a0, premultiplied, max);
        storePixel(d + 4, a1, premultiplied, max);
        storePixel(d + 8, a2, premultiplied, max);
        storePixel(d + 12, a3, premultiplied, max);
    }
    for (; x < width; ++x, d += 4)
        storeSummed(d, taps, weights, count, size_t(x) * 4, premultiplied, max);
}

// storeRow sixteen pixels at a time, on 256-bit vectors.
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

// As above: the intrinsics' undefined starting values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// storeTwo on four pixels.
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
    // Read once, as in storeRowWide.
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

#pragma GCC diagnostic pop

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

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value, which its
// warnings take for a variable read before it is set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// loadRowInPairs four pixels at a time, on 512-bit vectors; the last pixels (fewer than four) as
// loadRowInPairs does them.
template <typename Channel>
TESSARY_WIDEST_LANES void loadRowInFours(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const float max = float(std::numeric_limits<Channel>::max());
    // Read once, as in loadRowInPairs.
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
// vector, four such groups at a time; the last pixels (fewer than four) as filterRowWide does them.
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

// Source row y loaded and filtered across into m, four lanes at a time.
template <typename Channel>
void filterRowPlain(const Picture& picture, int y, const Across& taps, float* source, float* m, int width)
{
    using namespace PixelLanes;
    const Taps& across = taps.taps;
    loadRow<Channel>(picture, y, source);
    const auto filteredPixel = [&](int x) {
        const float* w = &across.weights[across.offset[size_t(x)]];
        const float* s = &source[size_t(across.first[size_t(x)]) * 4];
        Pixel acc = splat(0.f);
        for (int k = 0; k < across.count[size_t(x)]; ++k, s += 4)
            acc += splat(w[k]) * load(s);
        return acc;
    };
    int x = 0;
    // Two output pixels with as many taps at a time: two sums that do not wait on each other.
    for (; x + 2 <= width; x += 2) {
        const int count = across.count[size_t(x)];
        if (across.count[size_t(x) + 1] != count) {
            store(m + 4 * x, filteredPixel(x));
            store(m + 4 * x + 4, filteredPixel(x + 1));
            continue;
        }
        const float* w0 = &across.weights[across.offset[size_t(x)]];
        const float* w1 = &across.weights[across.offset[size_t(x) + 1]];
        const float* s0 = &source[size_t(across.first[size_t(x)]) * 4];
        const float* s1 = &source[size_t(across.first[size_t(x) + 1]) * 4];
        Pixel a0 = splat(0.f), a1 = a0;
        for (int k = 0; k < count; ++k) {
            a0 += splat(w0[k]) * load(s0 + 4 * k);
            a1 += splat(w1[k]) * load(s1 + 4 * k);
        }
        store(m + 4 * x, a0);
        store(m + 4 * x + 4, a1);
    }
    for (; x < width; ++x)
        store(m + 4 * x, filteredPixel(x));
}

// The row loops' three forms: four lanes, which every processor runs, eight (AVX2) or sixteen
// (AVX-512F).
enum class Lanes { plain, wide, widest };

Lanes chosenLanes()
{
    if (PixelLanes::widest())
        return Lanes::widest;
    return PixelLanes::wide() ? Lanes::wide : Lanes::plain;
}

template <typename Channel>
struct RowLoops {
    decltype(&filterRowPlain<Channel>) filter;
    decltype(&storeRow<Channel>) store;
    // Two neighbouring source rows at once, in the vector forms (null in the plain one).
    decltype(&filterTwoRowsWidest<Channel>) filterTwo = nullptr;
    // Two neighbouring output rows at once, in the forms that have it (null in the others).
    decltype(&storeTwoRowsWidest<Channel>) storeTwo = nullptr;

    static RowLoops of(Lanes lanes)
    {
        switch (lanes) {
        case Lanes::widest:
            return { &filterRowWidest<Channel>, &storeRowWidest<Channel>, &filterTwoRowsWidest<Channel>,
                     &storeTwoRowsWidest<Channel> };
        case Lanes::wide:
            return { &filterRowWide<Channel>, &storeRowWide<Channel>, &filterTwoRowsWide<Channel> };
        case Lanes::plain:
            break;
        }
        return { &filterRowPlain<Channel>, &storeRow<Channel> };
    }
};

// The taps of a resize, and the form of the row loops that runs it.
struct Plan {
    Lanes lanes;
    Across across;
    Taps down;

    Plan(const Picture& picture, int width, int height)
        : lanes(chosenLanes())
        , across { makeTaps(picture.width, width), {}, {} }
        , down(makeTaps(picture.height, height))
    {
        across.pairs = groupTaps(across.taps, 2);
        if (lanes == Lanes::widest)
            across.fours = groupTaps(across.taps, 4);
    }
};

// Output rows [firstRow, firstRow + rowCount). Horizontally filtered source rows are kept in a
// ring just deep enough for the vertical taps of the output rows made at once (one, or two in the
// 512-bit form), and a row filtered ahead: each source row the band needs
// is filtered once, and the working memory stays a few rows instead of a whole intermediate
// picture.
template <typename Channel>
void resizeRows(const Picture& picture, const Rows& out, const Plan& plan, int firstRow, int rowCount)
{
    FaultPoints::at("resample.band");
    const RowLoops<Channel> loops = RowLoops<Channel>::of(plan.lanes);
    const Taps& down = plan.down;
    const int width = out.width;
    const int end = firstRow + rowCount;
    // The most filtered rows one output row reads, or two neighbouring ones together (for the forms
    // that make two at once), and one more.
    int reach = 0;
    for (int y = firstRow; y < end; ++y) {
        reach = qMax(reach, down.count[size_t(y)]);
        if (loops.storeTwo && y + 1 < end)
            reach = qMax(reach, down.first[size_t(y) + 1] + down.count[size_t(y) + 1] - down.first[size_t(y)]);
    }
    const int depth = reach + 1;
    const size_t rowFloats = size_t(width) * 4;
    std::vector<float> ring(rowFloats * size_t(depth));
    // The grouped taps reach up to three pixels before the row and up to count + 2 past it: zeros.
    constexpr size_t before = 3;
    const size_t after = size_t(qMax(plan.across.pairs.count, plan.across.fours.count)) + 2;
    const size_t paddedFloats = (before + size_t(picture.width) + after) * 4;
    // Two padded rows, for the forms that filter two source rows at once.
    std::vector<float> padded(paddedFloats * (loops.filterTwo ? 2 : 1), 0.f);
    float* const source = padded.data() + 4 * before;
    float* const source2 = source + paddedFloats;
    const auto ringRow = [&](int row) { return &ring[size_t(row % depth) * rowFloats]; };
    std::vector<const float*> taps(static_cast<size_t>(depth));
    int filtered = down.first[size_t(firstRow)]; // source rows before it are not needed
    // The band's last source row. The ring holds one row more than the output rows made at once
    // take, so a row filtered one ahead of the output row that needs it never takes the place of one
    // still read.
    const int lastRow = end - 1;
    const int lastSourceRow = down.first[size_t(lastRow)] + down.count[size_t(lastRow)] - 1;
    for (int y = firstRow; y < end; ++y) {
        const int first = down.first[size_t(y)], count = down.count[size_t(y)];
        // Rows y and y + 1 at once where the second's taps start within the first's and end at or
        // after them (as a reduction's or a slight enlargement's do).
        int shift = -1, count2 = 0;
        if (loops.storeTwo && y + 1 < end) {
            const int first2 = down.first[size_t(y) + 1];
            count2 = down.count[size_t(y) + 1];
            if (first2 >= first && first2 - first <= count && first2 + count2 >= first + count)
                shift = first2 - first;
        }
        const int span = shift >= 0 ? shift + count2 : count;
        filtered = qMax(filtered, first);
        while (filtered < first + span) {
            if (loops.filterTwo && filtered < lastSourceRow) {
                loops.filterTwo(picture, filtered, plan.across, source, source2, ringRow(filtered), ringRow(filtered + 1),
                                width);
                filtered += 2;
            } else {
                loops.filter(picture, filtered, plan.across, source, ringRow(filtered), width);
                ++filtered;
            }
        }
        for (int k = 0; k < span; ++k)
            taps[size_t(k)] = ringRow(first + k);
        if (shift < 0) {
            loops.store(out, y, taps.data(), &down.weights[down.offset[size_t(y)]], count);
            continue;
        }
        loops.storeTwo(out, y, taps.data(), &down.weights[down.offset[size_t(y)]], count,
                       &down.weights[down.offset[size_t(y) + 1]], count2, shift);
        ++y;
    }
}

}

std::pair<int, int> Resampler::fittedSize(int width, int height, int maxPixelSize)
{
    const int longSide = qMax(width, height);
    if (maxPixelSize < 1 || longSide <= maxPixelSize)
        return { width, height };
    const double f = double(maxPixelSize) / longSide;
    return { qMax(1, int(std::lround(width * f))), qMax(1, int(std::lround(height * f))) };
}

namespace {

// Whether the output rows, written one after the other over the source's memory from its start,
// never reach a source row before it has been filtered for the last output row that needs it:
// with one pass down the picture, every row up to output row y ends at or before the end of the
// source rows filtered for it. True for a reduction; never for an enlargement.
bool fitsOverSource(const Picture& picture, int width, const Taps& down)
{
    const qsizetype in = picture.bytesPerLine();
    const qsizetype out = qsizetype(width) * picture.bytesPerPixel();
    if (out > in)
        return false;
    qsizetype filtered = 0;
    for (size_t y = 0; y < down.first.size(); ++y) {
        filtered = qMax(filtered, qsizetype(down.first[y]) + down.count[y]);
        if (qsizetype(y + 1) * out > filtered * in)
            return false;
    }
    return true;
}

void resizeBand(const Picture& picture, const Rows& out, const Plan& plan, int firstRow, int rowCount)
{
    if (picture.depth == Picture::Depth::sixteen)
        resizeRows<quint16>(picture, out, plan, firstRow, rowCount);
    else
        resizeRows<uchar>(picture, out, plan, firstRow, rowCount);
}

std::optional<Picture> resizeApart(const Picture& picture, const Plan& plan, int width, int height)
{
    auto out = Picture::allocate(width, height, picture.depth);
    if (!out)
        return std::nullopt;
    FaultPoints::at("resample");
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const Rows rows(*out);
    // Bands of output rows may run on several threads; each computes its rows exactly as one pass
    // over the whole picture would, so the result does not depend on how it was cut.
    SpareCores::forRows(height, minimumBandRows, [&](int firstRow, int rowCount) {
        resizeBand(picture, rows, plan, firstRow, rowCount);
    });
    return out;
}

}

std::optional<Picture> Resampler::resize(const Picture& picture, int width, int height)
{
    if (picture.isNull() || !ImageLimits::fits(width, height))
        return std::nullopt;
    if (width == picture.width && height == picture.height)
        return picture;
    return resizeApart(picture, Plan(picture, width, height), width, height);
}

std::optional<Picture> Resampler::resize(Picture&& picture, int width, int height)
{
    if (picture.isNull() || !ImageLimits::fits(width, height))
        return std::nullopt;
    if (width == picture.width && height == picture.height)
        return std::move(picture);
    const Plan plan(picture, width, height);
    // Pixels this picture shares with another copy are never written over.
    if (!picture.pixels.isDetached() || !fitsOverSource(picture, width, plan.down))
        return resizeApart(picture, plan, width, height);
    FaultPoints::at("resample");
    uchar* const memory = reinterpret_cast<uchar*>(picture.pixels.data());
    const Rows over(memory, picture, width);
    std::optional<Picture> apart;
    std::once_flag madeApart;
    // Done in one pass, the output is written over the source's first rows as they are left
    // behind; split into bands (on spare cores), a band would write over rows another still reads,
    // so the bands then write into a picture of their own, made by the first of them.
    SpareCores::forRows(height, minimumBandRows, [&](int firstRow, int rowCount) {
        if (rowCount == height) {
            resizeBand(picture, over, plan, 0, height);
            return;
        }
        std::call_once(madeApart, [&] {
            apart = Picture::allocate(width, height, picture.depth);
            if (!apart)
                throw std::bad_alloc();
            apart->premultiplied = picture.premultiplied;
            apart->iccProfile = picture.iccProfile;
        });
        resizeBand(picture, Rows(*apart), plan, firstRow, rowCount);
    });
    if (apart)
        return apart;
    Picture out;
    out.width = width;
    out.height = height;
    out.depth = picture.depth;
    out.premultiplied = picture.premultiplied;
    out.iccProfile = std::move(picture.iccProfile);
    out.pixels = std::move(picture.pixels);
    out.pixels.truncate(qsizetype(height) * over.bytesPerLine);
    // The source rows past the output go back to the allocator (a shrink in place, no copy).
    out.pixels.squeeze();
    return out;
}
