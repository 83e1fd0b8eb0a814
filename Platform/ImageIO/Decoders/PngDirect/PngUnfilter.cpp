// The PNG row filters undone in place on 128-bit lanes (SSE2, which every x86-64 processor runs):
// the only form of them, checked against the format's own definition of each filter and against
// libpng's rows. Each pixel depends on the one to its left, so a row is a chain of steps; the
// filters that also read the row above take their bytes from whole 16-byte loads, and two such rows
// one under the other are unfiltered side by side (unfilterTwoFromAbove).
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/Decoders/PngDirect/PngChunks.h"

#include <immintrin.h>

#include <cstring>
#include <utility>
#include <vector>

namespace PngDirect {

namespace {

// The filters, one pixel at a time (each depends on the one to its left), on 16-bit lanes. A pixel
// of 3 or 6 bytes is loaded as 4 or 8: the lanes never mix, so the extra ones carry only noise that
// is never stored, and every row the filters read has spare bytes after it (kSpareBytes).
template<int N>
__m128i loadBytes(const uchar* p)
{
    constexpr int loaded = N == 3 ? 4 : N == 6 ? 8 : N;
    if constexpr (loaded <= 4) {
        quint32 v = 0;
        std::memcpy(&v, p, loaded);
        return _mm_cvtsi32_si128(int(v));
    } else {
        quint64 v = 0;
        std::memcpy(&v, p, loaded);
        return _mm_cvtsi64_si128(qint64(v));
    }
}

template<int N>
void storeBytes(uchar* p, __m128i v)
{
    if constexpr (N <= 4) {
        const quint32 word = quint32(_mm_cvtsi128_si32(v));
        std::memcpy(p, &word, N);
    } else {
        const quint64 word = quint64(_mm_cvtsi128_si64(v));
        std::memcpy(p, &word, N);
    }
}

// A pixel stored as the whole word loadBytes reads, noise included: for every pixel of a row but
// its last, whose noise lands only on the next pixel, which the loops below have loaded already
// (and overwrite next). One store instead of a 3-byte or 6-byte one put together.
template<int N>
void storeWord(uchar* p, __m128i v)
{
    storeBytes<N == 3 ? 4 : N == 6 ? 8 : N>(p, v);
}

// Each filter runs `step` from the row's first pixel to its last: step(i, raw) unfilters the pixel
// at byte i from its loaded bytes; the next pixel's bytes are read before it is stored.
// From byte i on, whose pixel's bytes `raw` already holds (in its low lanes).
template<int N, typename Step>
inline __attribute__((always_inline)) void unfilterPixelsFrom(uchar* row, size_t i, size_t bytes, __m128i raw, Step step)
{
    for (; i + N < bytes; i += N) {
        const __m128i next = loadBytes<N>(row + i + N);
        storeWord<N>(row + i, step(i, raw));
        raw = next;
    }
    storeBytes<N>(row + i, step(i, raw));
}

template<int N, typename Step>
inline __attribute__((always_inline)) void unfilterPixels(uchar* row, size_t bytes, Step step)
{
    unfilterPixelsFrom<N>(row, 0, bytes, loadBytes<N>(row), step);
}

// The filters that read the row above also take their pixels from whole 16-byte loads: a group of
// the pixels one load holds (four of 3 bytes, two of 6), each shifted down to the low lanes, one
// load of the row above and of the next group's bytes per group instead of one per pixel.
template<int N>
constexpr int kGroupPixels = N == 3 ? 4 : N == 6 ? 2 : 16 / N;

template<int N>
constexpr size_t kGroupBytes = size_t(N) * size_t(kGroupPixels<N>);

// Pixel k of a group as the low lanes.
template<int N, int K>
__attribute__((always_inline)) inline __m128i pixelOfGroup(__m128i v)
{
    return _mm_srli_si128(v, N * K);
}

__attribute__((always_inline)) inline __m128i load16(const uchar* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// f(std::integral_constant<int, k>) for k = 0, 1, ... in order.
template<typename F, int... K>
__attribute__((always_inline)) inline void forEachOf(F&& f, std::integer_sequence<int, K...>)
{
    (f(std::integral_constant<int, K>()), ...);
}

// No pixel depends on its neighbour: 16 bytes at a time (the row above ends before this one).
void unfilterUp(uchar* row, const uchar* up, size_t bytes)
{
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < bytes; ++i)
        row[i] = uchar(row[i] + up[i]);
}

// Plus (left + above) / 2 rounded down, worked on the complements: with 255 - v for each byte,
// 255 - that sum is pavgb(255 - left, 255 - above) - raw, since pavgb's rounding up of the
// complements is the rounding down of the bytes themselves. So the next pixel waits on two steps.
struct AverageStep {
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i flipped = ones; // 255 - the left pixel's bytes

    __attribute__((always_inline)) __m128i operator()(__m128i above, __m128i raw)
    {
        flipped = _mm_sub_epi8(_mm_avg_epu8(flipped, _mm_xor_si128(above, ones)), raw);
        return _mm_xor_si128(flipped, ones);
    }
};

__m128i absolute16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The predictor: a where pa = |b - c| is at most both pb = |a - c| and pc = |a + b - 2c|, else b
// where pb is at most pc, else c. What depends only on the row above is made beside the chain from
// the left pixel (the raw bytes plus b or plus c among it), and the choices are masks, so the next
// pixel waits on seven steps.
struct PaethStep {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = zero, c = zero;

    __attribute__((always_inline)) __m128i operator()(__m128i above, __m128i raw)
    {
        const __m128i b = _mm_unpacklo_epi8(above, zero);
        const __m128i x = _mm_unpacklo_epi8(raw, zero);
        const __m128i pa = absolute16(_mm_sub_epi16(b, c));
        const __m128i bLessTwoC = _mm_sub_epi16(b, _mm_add_epi16(c, c));
        const __m128i twoCLessB = _mm_sub_epi16(zero, bLessTwoC);
        const __m128i xb = _mm_and_si128(_mm_add_epi16(x, b), low);
        const __m128i xbXorXc = _mm_xor_si128(xb, _mm_and_si128(_mm_add_epi16(x, c), low));
        const __m128i xa = _mm_and_si128(_mm_add_epi16(x, a), low);
        const __m128i pb = _mm_max_epi16(_mm_sub_epi16(a, c), _mm_sub_epi16(c, a));
        const __m128i pc = _mm_max_epi16(_mm_add_epi16(a, bLessTwoC), _mm_sub_epi16(twoCLessB, a));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i xbOrXc = _mm_xor_si128(xb, _mm_and_si128(xbXorXc, _mm_cmpgt_epi16(pb, pc)));
        a = _mm_or_si128(_mm_and_si128(notA, xbOrXc), _mm_andnot_si128(notA, xa));
        c = b;
        return _mm_packus_epi16(a, zero);
    }
};

// Plus the pixel to the left: in groups as the filters that read the row above (below).
template<int N>
void unfilterSub(uchar* row, size_t bytes)
{
    __m128i left = _mm_setzero_si128();
    constexpr size_t group = kGroupBytes<N>;
    size_t i = 0;
    __m128i raw;
    if (bytes >= group + 16) {
        raw = load16(row);
        for (; i + group + 16 <= bytes; i += group) {
            const __m128i next = load16(row + i + group);
            forEachOf([&](auto k) __attribute__((always_inline)) {
                constexpr int K = decltype(k)::value;
                storeWord<N>(row + i + N * K, left = _mm_add_epi8(left, pixelOfGroup<N, K>(raw)));
            }, std::make_integer_sequence<int, kGroupPixels<N>>());
            raw = next;
        }
    } else {
        raw = loadBytes<N>(row);
    }
    unfilterPixelsFrom<N>(row, i, bytes, raw, [&](size_t, __m128i pixel) __attribute__((always_inline)) {
        return left = _mm_add_epi8(left, pixel);
    });
}

// A row whose filter reads the pixel above as well as the one to its left: in groups while the
// next group's 16-byte load stays inside the row (each group's last pixel then has a pixel after
// it for its spare byte), then pixel by pixel.
template<int N, typename Step>
void unfilterFromAbove(uchar* row, const uchar* up, size_t bytes)
{
    Step step;
    constexpr size_t group = kGroupBytes<N>;
    size_t i = 0;
    __m128i raw;
    if (bytes >= group + 16) {
        raw = load16(row);
        for (; i + group + 16 <= bytes; i += group) {
            const __m128i next = load16(row + i + group), above = load16(up + i);
            forEachOf([&](auto k) __attribute__((always_inline)) {
                constexpr int K = decltype(k)::value;
                storeWord<N>(row + i + N * K, step(pixelOfGroup<N, K>(above), pixelOfGroup<N, K>(raw)));
            }, std::make_integer_sequence<int, kGroupPixels<N>>());
            raw = next;
        }
    } else {
        raw = loadBytes<N>(row);
    }
    unfilterPixelsFrom<N>(row, i, bytes, raw, [&](size_t at, __m128i pixel) __attribute__((always_inline)) {
        return step(loadBytes<N>(up + at), pixel);
    });
}

// Two rows of such filters, the second right under the first, unfiltered side by side: each of
// the second row's pixels takes the first row's pixel above it straight from the register it was
// made in. The two chains from the left do not wait on each other, so the processor runs them
// at once where one alone leaves it waiting; each pixel gets the same steps as row by row.
template<int N, typename FirstStep, typename SecondStep>
void unfilterTwoFromAbove(uchar* first, const uchar* up, uchar* second, size_t bytes)
{
    FirstStep upper;
    SecondStep lower;
    constexpr size_t group = kGroupBytes<N>;
    size_t i = 0;
    __m128i rawUpper, rawLower;
    if (bytes >= group + 16) {
        rawUpper = load16(first);
        rawLower = load16(second);
        for (; i + group + 16 <= bytes; i += group) {
            const __m128i nextUpper = load16(first + i + group), nextLower = load16(second + i + group);
            const __m128i aboveUpper = load16(up + i);
            forEachOf([&](auto k) __attribute__((always_inline)) {
                constexpr int K = decltype(k)::value;
                const __m128i above = upper(pixelOfGroup<N, K>(aboveUpper), pixelOfGroup<N, K>(rawUpper));
                storeWord<N>(first + i + N * K, above);
                storeWord<N>(second + i + N * K, lower(above, pixelOfGroup<N, K>(rawLower)));
            }, std::make_integer_sequence<int, kGroupPixels<N>>());
            rawUpper = nextUpper;
            rawLower = nextLower;
        }
    } else {
        rawUpper = loadBytes<N>(first);
        rawLower = loadBytes<N>(second);
    }
    for (; i + N < bytes; i += N) {
        const __m128i nextUpper = loadBytes<N>(first + i + N), nextLower = loadBytes<N>(second + i + N);
        const __m128i above = upper(loadBytes<N>(up + i), rawUpper);
        storeWord<N>(first + i, above);
        storeWord<N>(second + i, lower(above, rawLower));
        rawUpper = nextUpper;
        rawLower = nextLower;
    }
    const __m128i above = upper(loadBytes<N>(up + i), rawUpper);
    storeBytes<N>(first + i, above);
    storeBytes<N>(second + i, lower(above, rawLower));
}

template<int N>
void unfilterAverage(uchar* row, const uchar* up, size_t bytes)
{
    unfilterFromAbove<N, AverageStep>(row, up, bytes);
}

template<int N>
void unfilterPaeth(uchar* row, const uchar* up, size_t bytes)
{
    unfilterFromAbove<N, PaethStep>(row, up, bytes);
}

template<int N>
bool unfilter(int filter, uchar* row, const uchar* up, size_t bytes)
{
    switch (filter) {
    case 0: return true;
    case 1: unfilterSub<N>(row, bytes); return true;
    case 2: unfilterUp(row, up, bytes); return true;
    case 3: unfilterAverage<N>(row, up, bytes); return true;
    case 4: unfilterPaeth<N>(row, up, bytes); return true;
    default: return false;
    }
}

using Unfilter = bool (*)(int, uchar*, const uchar*, size_t);

// Whether a filter type reads both the pixel above and the one to the left (Average, Paeth).
bool readsAboveAndLeft(int filter)
{
    return filter == 3 || filter == 4;
}

// Two rows, each of Average or Paeth (readsAboveAndLeft), the second right under the first.
template<int N>
void unfilterTwo(int firstFilter, int secondFilter, uchar* first, const uchar* up, uchar* second, size_t bytes)
{
    if (firstFilter == 3)
        secondFilter == 3 ? unfilterTwoFromAbove<N, AverageStep, AverageStep>(first, up, second, bytes)
                          : unfilterTwoFromAbove<N, AverageStep, PaethStep>(first, up, second, bytes);
    else
        secondFilter == 3 ? unfilterTwoFromAbove<N, PaethStep, AverageStep>(first, up, second, bytes)
                          : unfilterTwoFromAbove<N, PaethStep, PaethStep>(first, up, second, bytes);
}

using UnfilterTwo = void (*)(int, int, uchar*, const uchar*, uchar*, size_t);

UnfilterTwo unfilterTwoFor(int pixelBytes)
{
    switch (pixelBytes) {
    case 1: return unfilterTwo<1>;
    case 2: return unfilterTwo<2>;
    case 3: return unfilterTwo<3>;
    case 4: return unfilterTwo<4>;
    case 6: return unfilterTwo<6>;
    case 8: return unfilterTwo<8>;
    default: return nullptr;
    }
}

Unfilter unfilterFor(int pixelBytes)
{
    switch (pixelBytes) {
    case 1: return unfilter<1>;
    case 2: return unfilter<2>;
    case 3: return unfilter<3>;
    case 4: return unfilter<4>;
    case 6: return unfilter<6>;
    case 8: return unfilter<8>;
    default: return nullptr;
    }
}

}

bool unfilter(uchar* rows, quint32 height, size_t rowBytes, int pixelBytes)
{
    const Unfilter unfilterRow = unfilterFor(pixelBytes);
    const UnfilterTwo unfilterTwoRows = unfilterTwoFor(pixelBytes);
    if (!unfilterRow)
        return false;
    const size_t stride = 1 + rowBytes;
    const std::vector<uchar> zeros(rowBytes + kSpareBytes, 0);
    for (quint32 y = 0; y < height; ++y) {
        uchar* line = rows + y * stride;
        const uchar* up = y == 0 ? zeros.data() : line - stride + 1;
        if (y + 1 < height && readsAboveAndLeft(line[0]) && readsAboveAndLeft(line[stride])) {
            unfilterTwoRows(line[0], line[stride], line + 1, up, line + stride + 1, rowBytes);
            ++y;
        } else if (!unfilterRow(line[0], line + 1, up, rowBytes)) {
            return false;
        }
    }
    return true;
}

}
