// The 512-bit (AVX-512) form of the sharpen's row loops: the same rows as the 256-bit form, sixteen
// samples an instruction, the products and sums the same in the same order; colour is picked from
// and spread into the pixels with one permutation of bytes or words per 64 bytes, and the row's
// last pixels are read and written under a mask, so nothing past a row is touched. Every function
// here carries its target (TESSARY_WIDEST: AVX-512, nothing contracted into fused multiply-adds).
// Where its loops differ from the 256-bit form's only by the lane width, they are not one template
// over it because such a shared loop, measured, ran 8 % more instructions.
#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenColourRows.h"
#include "Platform/ImageIO/WidestLanes.h"

namespace Sharpen {

namespace {

template <typename Channel>
constexpr int pixelsPerWidestStep = int(64 / (4 * sizeof(Channel)));

// Permutation indexes (bytes for 8-bit samples, words for 16-bit): sample j of the packed colour
// is channel j % 3 of pixel j / 3; channel c of pixel p of the spread pixels is packed sample 3p + c.
template <typename Channel>
struct WidestIndexes {
    static constexpr int lanes = int(64 / sizeof(Channel));
    Channel picked[lanes] {};
    Channel spread[lanes] {};
    constexpr WidestIndexes()
    {
        for (int j = 0; j < 3 * lanes / 4; ++j)
            picked[j] = Channel(j / 3 * 4 + j % 3);
        for (int j = 0; j < lanes; ++j)
            spread[j] = Channel(j % 4 == 3 ? 0 : j / 4 * 3 + j % 4);
    }
};

template <typename Channel>
constexpr WidestIndexes<Channel> widestIndexes {};

template <typename Channel>
TESSARY_WIDEST_LANES __m512i permuted(__m512i indexes, __m512i v)
{
    if constexpr (sizeof(Channel) == 1)
        return WidestLanes::permutedBytes(indexes, v);
    else
        return WidestLanes::permutedWords(indexes, v);
}

// The first `bytes` bytes of 64 (fewer than 64).
TESSARY_WIDEST_LANES __mmask64 firstBytes(int bytes)
{
    return (__mmask64(1) << bytes) - 1;
}

template <typename Channel>
TESSARY_WIDEST_LANES bool pickColourWidest(const Channel* s, int width, Channel* colour)
{
    constexpr int step = pixelsPerWidestStep<Channel>;
    const __m512i picked = _mm512_loadu_si512(widestIndexes<Channel>.picked);
    const __m512i ones = _mm512_set1_epi32(-1);
    __m512i all = ones;
    auto* d = reinterpret_cast<uchar*>(colour);
    int x = 0;
    // 64 bytes stored a step, the last 16 of them overwritten by the next (the buffer has room).
    for (; x + step <= width; x += step, s += 4 * step, d += 48) {
        const __m512i v = _mm512_loadu_si512(s);
        all = _mm512_and_si512(all, v);
        _mm512_storeu_si512(d, permuted<Channel>(picked, v));
    }
    if (const int rest = width - x; rest > 0) {
        const int bytes = rest * 4 * int(sizeof(Channel));
        const __m512i v = _mm512_mask_loadu_epi8(ones, firstBytes(bytes), s);
        all = _mm512_and_si512(all, v);
        _mm512_mask_storeu_epi8(d, firstBytes(bytes / 4 * 3), permuted<Channel>(picked, v));
    }
    __m512i alpha;
    if constexpr (sizeof(Channel) == 1)
        alpha = _mm512_set1_epi32(int(0xff000000u));
    else
        alpha = _mm512_set1_epi64(qint64(0xffff000000000000ull));
    const __m512i missing = __m512i(~__v8di(all) & __v8di(alpha));
    return _mm512_test_epi64_mask(missing, missing) == 0;
}

// The pixels' colour lanes take the packed samples; their alpha lanes keep the pixels' own.
template <typename Channel>
TESSARY_WIDEST_LANES __m512i colourSpreadInto(__m512i pixels, __m512i spread, __m512i packed)
{
    if constexpr (sizeof(Channel) == 1)
        return _mm512_mask_permutexvar_epi8(pixels, __mmask64(0x7777777777777777ull), spread, packed);
    else
        return _mm512_mask_permutexvar_epi16(pixels, __mmask32(0x77777777u), spread, packed);
}

template <typename Channel>
TESSARY_WIDEST_LANES void spreadColourWidest(const Channel* colour, const Channel* alphas, int width, Channel* d)
{
    constexpr int step = pixelsPerWidestStep<Channel>;
    const __m512i spread = _mm512_loadu_si512(widestIndexes<Channel>.spread);
    const auto* c = reinterpret_cast<const uchar*>(colour);
    int x = 0;
    for (; x + step <= width; x += step, c += 48, alphas += 4 * step, d += 4 * step)
        _mm512_storeu_si512(d, colourSpreadInto<Channel>(_mm512_loadu_si512(alphas), spread, _mm512_loadu_si512(c)));
    if (const int rest = width - x; rest > 0) {
        const __mmask64 pixels = firstBytes(rest * 4 * int(sizeof(Channel)));
        const __m512i packed = _mm512_maskz_loadu_epi8(firstBytes(rest * 3 * int(sizeof(Channel))), c);
        _mm512_mask_storeu_epi8(d, pixels, colourSpreadInto<Channel>(_mm512_maskz_loadu_epi8(pixels, alphas), spread, packed));
    }
}

// Sixteen samples of 8 or 16 bits as floats.
template <typename Channel>
TESSARY_WIDEST_LANES __m512 loadSamplesWidest(const Channel* s)
{
    if constexpr (sizeof(Channel) == 1)
        return WidestLanes::floats(WidestLanes::widenedBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))));
    else
        return WidestLanes::floats(WidestLanes::widenedWords(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s))));
}

template <typename Channel>
TESSARY_WIDEST void fillRowWidest(ColourRows& rows, const Picture& in, int y, int at, const std::vector<float>& kernel)
{
    const auto* s = reinterpret_cast<const Channel*>(in.row(y));
    auto* colour = reinterpret_cast<Channel*>(rows.colour.data());
    const bool opaque = pickColourWidest(s, rows.width, colour);
    rows.opaque[size_t(at)] = opaque;
    if (!opaque && !in.premultiplied)
        premultiplySeeThrough(s, rows.width, colour);

    const int r = rows.radius;
    const size_t n = rows.samples;
    float* line = rows.line(at);
    float* inside = line + 3 * r;
    for (size_t i = 0; i < n; i += 16)
        _mm512_storeu_ps(inside + i, loadSamplesWidest(colour + i));
    padWithEdges(line, r, n);

    const int taps = 2 * r + 1;
    const float* weights = kernel.data();
    float* out = rows.blurredRow(at);
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const float* p = line + i;
        __m512 w = _mm512_set1_ps(weights[0]);
        __m512 a0 = _mm512_mul_ps(w, _mm512_loadu_ps(p)), a1 = _mm512_mul_ps(w, _mm512_loadu_ps(p + 16));
        __m512 a2 = _mm512_mul_ps(w, _mm512_loadu_ps(p + 32)), a3 = _mm512_mul_ps(w, _mm512_loadu_ps(p + 48));
        for (int k = 1; k < taps; ++k) {
            p += 3;
            w = _mm512_set1_ps(weights[k]);
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(w, _mm512_loadu_ps(p)));
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(w, _mm512_loadu_ps(p + 16)));
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(w, _mm512_loadu_ps(p + 32)));
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(w, _mm512_loadu_ps(p + 48)));
        }
        _mm512_storeu_ps(out + i, a0);
        _mm512_storeu_ps(out + i + 16, a1);
        _mm512_storeu_ps(out + i + 32, a2);
        _mm512_storeu_ps(out + i + 48, a3);
    }
    for (; i < n; i += 16) {
        const float* p = line + i;
        __m512 a = _mm512_mul_ps(_mm512_set1_ps(weights[0]), _mm512_loadu_ps(p));
        for (int k = 1; k < taps; ++k)
            a = _mm512_add_ps(a, _mm512_mul_ps(_mm512_set1_ps(weights[k]), _mm512_loadu_ps(p += 3)));
        _mm512_storeu_ps(out + i, a);
    }
}

// Sixteen samples as the 256-bit form's sharpenedSamples makes them, stored as whole 8 or 16-bit samples.
template <typename Channel>
TESSARY_WIDEST_LANES void storeSharpenedWidest(Channel* d, __m512 original, __m512 blurred, __m512 strength,
                                               __m512 ceiling)
{
    __m512 v = _mm512_add_ps(original, _mm512_mul_ps(strength, _mm512_sub_ps(original, blurred)));
    v = WidestLanes::max(_mm512_setzero_ps(), v); // v < 0 ? 0 : v
    v = WidestLanes::min(ceiling, v);             // v > ceiling ? ceiling : v
    const __m512i whole = WidestLanes::truncated(v);
    const __mmask16 up = _mm512_cmp_ps_mask(_mm512_sub_ps(v, WidestLanes::floats(whole)), _mm512_set1_ps(0.5f), _CMP_GE_OQ);
    // Held at 0 and above: the narrowing below saturates unsigned, so a NaN's whole number
    // (INT_MIN) would come out white, where the other forms' signed narrowing writes 0.
    const __m512i rounded = _mm512_maskz_max_epi32(WidestLanes::every16,
        _mm512_mask_add_epi32(whole, up, whole, _mm512_set1_epi32(1)), _mm512_setzero_si512());
    if constexpr (sizeof(Channel) == 1)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), WidestLanes::narrowedToBytes(rounded));
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), WidestLanes::narrowedToWords(rounded));
}

TESSARY_WIDEST_LANES __m512 ceilingWidest(const ColourRows& rows, bool opaque, float max, size_t i)
{
    return opaque ? _mm512_set1_ps(max) : _mm512_loadu_ps(&rows.ceiling[i]);
}

template <typename Channel>
TESSARY_WIDEST void sharpenRowsWidest(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity,
                                      int firstRow, int rowCount)
{
    constexpr Channel max = std::numeric_limits<Channel>::max();
    ColourRows rows(in, kernel);
    const int w = rows.width, r = rows.radius;
    const size_t n = rows.samples;
    const __m512 strength = _mm512_set1_ps(intensity);
    auto* colour = reinterpret_cast<Channel*>(rows.colour.data());
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        const int own = takeRowsAround<Channel>(rows, in, y, kernel, &fillRowWidest<Channel>);
        const float* o = rows.line(own) + 3 * r;
        const auto* source = reinterpret_cast<const Channel*>(in.row(y));
        const bool opaque = rows.opaque[size_t(own)];
        const float* const* taps = rows.taps.data();
        const __m512 first = _mm512_set1_ps(kernel[0]);
        size_t i = 0;
        for (; i + 64 <= n; i += 64) {
            __m512 b0 = _mm512_mul_ps(first, _mm512_loadu_ps(taps[0] + i));
            __m512 b1 = _mm512_mul_ps(first, _mm512_loadu_ps(taps[0] + i + 16));
            __m512 b2 = _mm512_mul_ps(first, _mm512_loadu_ps(taps[0] + i + 32));
            __m512 b3 = _mm512_mul_ps(first, _mm512_loadu_ps(taps[0] + i + 48));
            for (int k = 1; k < rows.ringRows; ++k) {
                const __m512 weight = _mm512_set1_ps(kernel[size_t(k)]);
                const float* tap = taps[k] + i;
                b0 = _mm512_add_ps(b0, _mm512_mul_ps(weight, _mm512_loadu_ps(tap)));
                b1 = _mm512_add_ps(b1, _mm512_mul_ps(weight, _mm512_loadu_ps(tap + 16)));
                b2 = _mm512_add_ps(b2, _mm512_mul_ps(weight, _mm512_loadu_ps(tap + 32)));
                b3 = _mm512_add_ps(b3, _mm512_mul_ps(weight, _mm512_loadu_ps(tap + 48)));
            }
            storeSharpenedWidest(colour + i, _mm512_loadu_ps(o + i), b0, strength, ceilingWidest(rows, opaque, max, i));
            storeSharpenedWidest(colour + i + 16, _mm512_loadu_ps(o + i + 16), b1, strength, ceilingWidest(rows, opaque, max, i + 16));
            storeSharpenedWidest(colour + i + 32, _mm512_loadu_ps(o + i + 32), b2, strength, ceilingWidest(rows, opaque, max, i + 32));
            storeSharpenedWidest(colour + i + 48, _mm512_loadu_ps(o + i + 48), b3, strength, ceilingWidest(rows, opaque, max, i + 48));
        }
        for (; i < n; i += 16) {
            __m512 b = _mm512_mul_ps(first, _mm512_loadu_ps(taps[0] + i));
            for (int k = 1; k < rows.ringRows; ++k)
                b = _mm512_add_ps(b, _mm512_mul_ps(_mm512_set1_ps(kernel[size_t(k)]), _mm512_loadu_ps(taps[k] + i)));
            storeSharpenedWidest(colour + i, _mm512_loadu_ps(o + i), b, strength, ceilingWidest(rows, opaque, max, i));
        }
        auto* dst = reinterpret_cast<Channel*>(out.row(y));
        spreadColourWidest(colour, source, w, dst);
        if (!opaque && !in.premultiplied)
            for (int x = 0; x < w; ++x)
                if (dst[4 * x + 3] < max)
                    straighten(dst + 4 * x);
    }
}

}

SharpenRows widestRows(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return &sharpenRowsWidest<quint16>;
    return &sharpenRowsWidest<uchar>;
}

}
