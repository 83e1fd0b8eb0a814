// The 256-bit (AVX2) form of the sharpen's row loops: eight colour samples a vector. Every function
// here carries its target (TESSARY_WIDE: AVX2, no fused multiply-add), so each sample gets the plain
// form's products and sums in their order and the bytes are the plain form's.
#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenColourRows.h"
#include "Platform/ImageIO/PixelPairs.h"

namespace Sharpen {

namespace {

// Eight colour samples, whatever pixels they belong to.
using Samples = PixelLanes::Pixels;

// A row's colour samples packed three to a pixel, and back between the alphas of the pixels, one
// 256-bit step at a time: 32 bytes of pixels (eight 8-bit pixels or four 16-bit ones) against 24
// bytes of samples, 12 in each 128-bit half.
template <typename Channel>
constexpr int pixelsPerStep = int(32 / (4 * sizeof(Channel)));

template <typename Channel>
TESSARY_WIDE_LANES __m256i colourPicked()
{
    if constexpr (sizeof(Channel) == 1)
        return _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13,
                                14, -1, -1, -1, -1);
    else
        return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12,
                                13, -1, -1, -1, -1);
}

template <typename Channel>
TESSARY_WIDE_LANES __m256i colourSpread()
{
    if constexpr (sizeof(Channel) == 1)
        return _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1,
                                9, 10, 11, -1);
    else
        return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1, 0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9,
                                10, 11, -1, -1);
}

template <typename Channel>
TESSARY_WIDE_LANES __m256i alphaBytes()
{
    if constexpr (sizeof(Channel) == 1)
        return _mm256_set1_epi32(int(0xff000000u));
    else
        return _mm256_set1_epi64x(qint64(0xffff000000000000ull));
}

// The colour samples of a row of pixels into `colour` (which has room for 4 samples more than the
// row's), and whether every pixel of it is opaque.
template <typename Channel>
TESSARY_WIDE_LANES bool pickColour(const Channel* s, int width, Channel* colour)
{
    constexpr int step = pixelsPerStep<Channel>;
    const __m256i picked = colourPicked<Channel>();
    __m256i all = _mm256_set1_epi32(-1);
    auto* d = reinterpret_cast<uchar*>(colour);
    int x = 0;
    for (; x + step <= width; x += step, s += 4 * step, d += 24) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        all = _mm256_and_si256(all, v);
        const __m256i packed = _mm256_shuffle_epi8(v, picked);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm256_extracti128_si256(packed, 1));
    }
    const __m256i alpha = alphaBytes<Channel>();
    bool opaque = _mm256_testc_si256(all, alpha) != 0;
    constexpr Channel max = std::numeric_limits<Channel>::max();
    Channel* c = colour + 3 * x;
    for (; x < width; ++x, s += 4, c += 3) {
        c[0] = s[0];
        c[1] = s[1];
        c[2] = s[2];
        opaque = opaque && s[3] == max;
    }
    return opaque;
}

// The sharpened colour samples back into a row of pixels beside the alphas of `alphas` (the
// same row when the picture is sharpened over its own memory).
template <typename Channel>
TESSARY_WIDE_LANES void spreadColour(const Channel* colour, const Channel* alphas, int width, Channel* d)
{
    constexpr int step = pixelsPerStep<Channel>;
    const __m256i spread = colourSpread<Channel>();
    const __m256i alpha = alphaBytes<Channel>();
    const auto* c = reinterpret_cast<const uchar*>(colour);
    int x = 0;
    for (; x + step <= width; x += step, c += 24, alphas += 4 * step, d += 4 * step) {
        const __m256i packed = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(c + 12),
                                                   reinterpret_cast<const __m128i*>(c));
        const __m256i kept = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(alphas)), alpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_or_si256(_mm256_shuffle_epi8(packed, spread), kept));
    }
    const Channel* rest = colour + 3 * x;
    for (; x < width; ++x, rest += 3, alphas += 4, d += 4) {
        d[0] = rest[0];
        d[1] = rest[1];
        d[2] = rest[2];
        d[3] = alphas[3];
    }
}

// Eight samples of 8 or 16 bits as floats, and whole floats back (each within the channel's range).
template <typename Channel>
TESSARY_WIDE_LANES Samples loadSamples(const Channel* s)
{
    return PixelLanes::loadChannels(s);
}

template <typename Channel>
TESSARY_WIDE_LANES void storeSamples(Channel* d, PixelLanes::Wholes v)
{
    const __m256i wholes = __m256i(v);
    const __m128i sixteen = _mm_packus_epi32(_mm256_castsi256_si128(wholes), _mm256_extracti128_si256(wholes, 1));
    if constexpr (sizeof(Channel) == 1)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(sixteen, sixteen));
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sixteen);
}

// Source row y into the ring's place `at`: its colour premultiplied as floats, then blurred across.
template <typename Channel>
TESSARY_WIDE void fillRow(ColourRows& rows, const Picture& in, int y, int at, const std::vector<float>& kernel)
{
    const auto* s = reinterpret_cast<const Channel*>(in.row(y));
    auto* colour = reinterpret_cast<Channel*>(rows.colour.data());
    const bool opaque = pickColour(s, rows.width, colour);
    rows.opaque[size_t(at)] = opaque;
    if (!opaque && !in.premultiplied)
        premultiplySeeThrough(s, rows.width, colour);

    const int r = rows.radius;
    const size_t n = rows.samples;
    float* line = rows.line(at);
    float* inside = line + 3 * r;
    for (size_t i = 0; i < n; i += 8)
        PixelLanes::storePixels(inside + i, loadSamples(colour + i));
    padWithEdges(line, r, n);

    // Sample i of the blurred row: the weights times the samples of line from i on, three apart.
    using namespace PixelLanes;
    const int taps = 2 * r + 1;
    const float* weights = kernel.data();
    float* out = rows.blurredRow(at);
    size_t i = 0;
    // Each sum starts from its first product, which is zero plus it (weights are positive and
    // samples not negative, so that product is never -0).
    for (; i + 32 <= n; i += 32) {
        const float* p = line + i;
        const Samples first = splatPixels(weights[0]);
        Samples a0 = first * loadPixels(p), a1 = first * loadPixels(p + 8), a2 = first * loadPixels(p + 16),
                a3 = first * loadPixels(p + 24);
        p += 3;
        for (int k = 1; k < taps; ++k, p += 3) {
            const Samples w = splatPixels(weights[k]);
            a0 += w * loadPixels(p);
            a1 += w * loadPixels(p + 8);
            a2 += w * loadPixels(p + 16);
            a3 += w * loadPixels(p + 24);
        }
        storePixels(out + i, a0);
        storePixels(out + i + 8, a1);
        storePixels(out + i + 16, a2);
        storePixels(out + i + 24, a3);
    }
    for (; i < n; i += 8) {
        const float* p = line + i;
        Samples a = splatPixels(weights[0]) * loadPixels(p);
        p += 3;
        for (int k = 1; k < taps; ++k, p += 3)
            a += splatPixels(weights[k]) * loadPixels(p);
        storePixels(out + i, a);
    }
}

// Eight samples moved away from their blur by the strength, kept within 0...ceiling and rounded
// halves up (roundedUp), made on the whole numbers: one more than the truncation where the
// fraction reaches a half.
TESSARY_WIDE_LANES PixelLanes::Wholes sharpenedSamples(Samples original, Samples blurred, Samples strength,
                                                       Samples ceiling)
{
    using namespace PixelLanes;
    Samples v = original + strength * (original - blurred);
    v = v < splatPixels(0.f) ? splatPixels(0.f) : v;
    v = v > ceiling ? ceiling : v;
    const Wholes whole = __builtin_convertvector(v, Wholes);
    const Wholes up = (v - __builtin_convertvector(whole, Samples)) >= splatPixels(0.5f); // -1 where it does
    return whole - up;
}

// What premultiplied colour reaches at most from sample i of a row on: its pixel's alpha, the
// maximum all along an opaque row.
TESSARY_WIDE_LANES Samples ceilingAt(const ColourRows& rows, bool opaque, float max, size_t i)
{
    return opaque ? PixelLanes::splatPixels(max) : PixelLanes::loadPixels(&rows.ceiling[i]);
}

// The same rows as sharpenRowsPlain on 256-bit vectors.
template <typename Channel>
TESSARY_WIDE void sharpenRowsWide(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity,
                                  int firstRow, int rowCount)
{
    using namespace PixelLanes;
    constexpr Channel max = std::numeric_limits<Channel>::max();
    ColourRows rows(in, kernel);
    const int w = rows.width, r = rows.radius;
    const size_t n = rows.samples;
    const Samples strength = splatPixels(intensity);
    auto* colour = reinterpret_cast<Channel*>(rows.colour.data());
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        const int own = takeRowsAround<Channel>(rows, in, y, kernel, &fillRow<Channel>);
        const float* o = rows.line(own) + 3 * r;
        const auto* source = reinterpret_cast<const Channel*>(in.row(y));
        const bool opaque = rows.opaque[size_t(own)];
        size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            // Four sums that do not wait on each other (written out, so that they stay in registers),
            // each from its first product as across.
            const Samples first = splatPixels(kernel[0]);
            const float* top = rows.taps[0] + i;
            Samples b0 = first * loadPixels(top), b1 = first * loadPixels(top + 8), b2 = first * loadPixels(top + 16),
                    b3 = first * loadPixels(top + 24);
            for (int k = 1; k < rows.ringRows; ++k) {
                const Samples weight = splatPixels(kernel[size_t(k)]);
                const float* tap = rows.taps[size_t(k)] + i;
                b0 += weight * loadPixels(tap);
                b1 += weight * loadPixels(tap + 8);
                b2 += weight * loadPixels(tap + 16);
                b3 += weight * loadPixels(tap + 24);
            }
            storeSamples(colour + i, sharpenedSamples(loadPixels(o + i), b0, strength, ceilingAt(rows, opaque, max, i)));
            storeSamples(colour + i + 8,
                         sharpenedSamples(loadPixels(o + i + 8), b1, strength, ceilingAt(rows, opaque, max, i + 8)));
            storeSamples(colour + i + 16,
                         sharpenedSamples(loadPixels(o + i + 16), b2, strength, ceilingAt(rows, opaque, max, i + 16)));
            storeSamples(colour + i + 24,
                         sharpenedSamples(loadPixels(o + i + 24), b3, strength, ceilingAt(rows, opaque, max, i + 24)));
        }
        for (; i < n; i += 8) {
            Samples b = splatPixels(kernel[0]) * loadPixels(rows.taps[0] + i);
            for (int k = 1; k < rows.ringRows; ++k)
                b += splatPixels(kernel[size_t(k)]) * loadPixels(rows.taps[size_t(k)] + i);
            storeSamples(colour + i, sharpenedSamples(loadPixels(o + i), b, strength, ceilingAt(rows, opaque, max, i)));
        }
        auto* dst = reinterpret_cast<Channel*>(out.row(y));
        spreadColour(colour, source, w, dst);
        if (!opaque && !in.premultiplied)
            for (int x = 0; x < w; ++x)
                if (dst[4 * x + 3] < max)
                    straighten(dst + 4 * x);
    }
}

}

SharpenRows wideRows(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return &sharpenRowsWide<quint16>;
    return &sharpenRowsWide<uchar>;
}

}
