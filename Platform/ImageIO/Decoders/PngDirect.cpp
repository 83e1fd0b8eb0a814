// The direct road for plain PNG files (see PngDirect.h). The chunks are walked and checked first;
// the image data, gathered from its IDAT chunks, is inflated by libdeflate into one buffer of the
// size the header gives (at full size, the picture's own memory), then each row is unfiltered in
// place and expanded to RGBA the way libpng's expand, grey-to-RGB, add-alpha and swap transforms
// expand it. A picture shrunk while it is read holds its inflated rows whole (up to 8 bytes a source
// pixel), where libpng reads a row at a time: beside it when its rows are averaged in bands on
// spare cores, else written over them.
//
// The road only takes a file it is sure libpng reads without complaint and to the same pixels:
// anything libpng treats as an error or a warning (a checksum, a chunk out of order, a tRNS it would
// drop, more or less image data than the rows hold, a window its zlib would refuse) sends the file
// back to libpng, which decides as it always has.
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/Threads/SpareCores.h"

#include <libdeflate.h>

#include <immintrin.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGBA pixels are put together as little-endian words");

namespace {

enum ColourType { grey = 0, rgb = 2, palette = 3, greyAlpha = 4, rgba = 6 };

// libpng refuses a chunk other than IDAT larger than this (png_set_chunk_malloc_max in PngDecoder.cpp).
constexpr quint32 kLargestChunk = 16 << 20;
// Bytes after each buffer of rows the filters read: see loadBytes.
constexpr size_t kSpareBytes = 8;
// No deflate stream expands more than 1032 times (258 bytes from a 2-bit code).
constexpr qint64 kMostInflation = 1032;

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 bigEndian16(const uchar* p)
{
    return quint16((p[0] << 8) | p[1]);
}

bool isChunk(const uchar* type, const char (&name)[5])
{
    return std::memcmp(type, name, 4) == 0;
}

struct Layout {
    quint32 width = 0;
    quint32 height = 0;
    int depth = 0;
    int colourType = 0;
    int channels = 0;
    size_t rowBytes = 0;     // without the filter byte
    int pixelBytes = 0;      // the filters' distance to the left neighbour: at least 1
    size_t rawBytes = 0;     // height * (1 + rowBytes)

    bool sixteen() const { return depth == 16; }
};

struct Plan {
    Layout layout;
    std::vector<QByteArrayView> data; // the IDAT chunks' contents, in order
    size_t dataBytes = 0;
    int paletteSize = 0;
    std::array<quint32, 256> palette {}; // RGBA as a little-endian word (R in the low byte)
    std::optional<std::array<quint16, 3>> transparentColour; // grey (first sample) or RGB
};

bool readHeader(const uchar* data, quint32 length, Layout* out)
{
    if (length != 13)
        return false;
    out->width = bigEndian32(data);
    out->height = bigEndian32(data + 4);
    out->depth = data[8];
    out->colourType = data[9];
    if (data[10] != 0 || data[11] != 0 || data[12] != 0) // deflate, adaptive filters, not interlaced
        return false;
    if (!ImageLimits::fits(out->width, out->height))
        return false;
    const int depth = out->depth;
    switch (out->colourType) {
    case grey: out->channels = 1; break;
    case rgb: out->channels = 3; break;
    case palette: out->channels = 1; break;
    case greyAlpha: out->channels = 2; break;
    case rgba: out->channels = 4; break;
    default: return false;
    }
    const bool bitDepthFits = out->colourType == grey ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
        : out->colourType == palette                  ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                                      : (depth == 8 || depth == 16);
    if (!bitDepthFits)
        return false;
    const size_t bitsPerPixel = size_t(out->channels) * size_t(depth);
    out->rowBytes = (size_t(out->width) * bitsPerPixel + 7) / 8;
    out->pixelBytes = int(qMax<size_t>(1, bitsPerPixel / 8));
    out->rawBytes = size_t(out->height) * (1 + out->rowBytes);
    return true;
}

bool readPalette(const uchar* data, quint32 length, Plan* plan)
{
    const Layout& layout = plan->layout;
    if (layout.colourType == grey || layout.colourType == greyAlpha || length == 0 || length % 3 != 0)
        return false;
    const int entries = int(length / 3);
    if (entries > 256 || (layout.colourType == palette && entries > (1 << layout.depth)))
        return false;
    plan->paletteSize = entries;
    for (int i = 0; i < entries; ++i)
        plan->palette[size_t(i)] = quint32(data[3 * i]) | quint32(data[3 * i + 1]) << 8 | quint32(data[3 * i + 2]) << 16 | 0xff000000u;
    return true;
}

// Only a tRNS that libpng keeps as it is: one that fits the colour type, after the palette, its
// samples within the bit depth.
bool readTransparency(const uchar* data, quint32 length, Plan* plan)
{
    const Layout& layout = plan->layout;
    const quint32 sampleMax = (1u << layout.depth) - 1;
    switch (layout.colourType) {
    case palette:
        if (plan->paletteSize == 0 || length == 0 || int(length) > plan->paletteSize)
            return false;
        for (quint32 i = 0; i < length; ++i)
            plan->palette[i] = (plan->palette[i] & 0x00ffffffu) | quint32(data[i]) << 24;
        return true;
    case grey:
    case rgb: {
        const quint32 samples = layout.colourType == grey ? 1 : 3;
        if (length != 2 * samples)
            return false;
        std::array<quint16, 3> colour {};
        for (quint32 i = 0; i < samples; ++i) {
            colour[i] = bigEndian16(data + 2 * i);
            if (colour[i] > sampleMax)
                return false;
        }
        plan->transparentColour = colour;
        return true;
    }
    default:
        return false;
    }
}

// The most IDAT data libpng takes in one chunk: what the rows hold, plus deflate's overhead for
// storing them raw as libpng reckons it (6 bytes, and 5 for each row or each 32,566 bytes), or
// less where it counts a row larger.
size_t largestDataChunk(const Layout& layout)
{
    const size_t rowFactor = qMin<size_t>(layout.rowBytes + 1, 32566);
    return layout.rawBytes + 6 + 5 * (layout.rawBytes / rowFactor + 1);
}

// Walks every chunk from the signature to IEND, checking each one's checksum.
bool readChunks(QByteArrayView bytes, Plan* plan)
{
    const auto* file = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < 8 || std::memcmp(file, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    enum { header, beforeData, inData, afterData } stage = header;
    bool sawPalette = false, sawTransparency = false;
    for (qsizetype at = 8;;) {
        if (size - at < 12)
            return false;
        const quint32 length = bigEndian32(file + at);
        if (length > 0x7fffffffu || qsizetype(length) > size - at - 12)
            return false;
        const uchar* type = file + at + 4;
        const uchar* data = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return false;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length))
            return false;
        at += 12 + qsizetype(length);
        if (stage == header) {
            if (!isChunk(type, "IHDR") || !readHeader(data, length, &plan->layout))
                return false;
            stage = beforeData;
            continue;
        }
        if (isChunk(type, "IDAT")) {
            if (stage == afterData || length > largestDataChunk(plan->layout))
                return false;
            if (stage == beforeData && plan->layout.colourType == palette && !sawPalette)
                return false;
            stage = inData;
            plan->data.emplace_back(reinterpret_cast<const char*>(data), qsizetype(length));
            plan->dataBytes += length;
            continue;
        }
        if (stage == inData)
            stage = afterData;
        if (isChunk(type, "IEND"))
            return stage == afterData && length == 0 && at == size;
        if (length > kLargestChunk)
            return false;
        if (isChunk(type, "PLTE")) {
            if (stage != beforeData || sawPalette || sawTransparency || !readPalette(data, length, plan))
                return false;
            sawPalette = true;
        } else if (isChunk(type, "tRNS")) {
            if (stage != beforeData || sawTransparency || !readTransparency(data, length, plan))
                return false;
            sawTransparency = true;
        } else if (isChunk(type, "IHDR") || isChunk(type, "acTL") || isChunk(type, "fcTL") || isChunk(type, "fdAT")) {
            return false; // a second header, or an animation: libpng's business
        } else if (!(type[0] & 0x20)) {
            return false; // a critical chunk libpng does not know stops it
        }
    }
}

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using Buffer = std::unique_ptr<uchar[], FreeDeleter>;

Buffer allocateBuffer(size_t bytes)
{
    return Buffer(static_cast<uchar*>(std::malloc(qMax<size_t>(bytes, 1))));
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

// Whether the image data can be one zlib stream that fills the rows, inflating as zlib would.
bool mayInflate(const Plan& plan)
{
    const Layout& layout = plan.layout;
    if (plan.dataBytes < 2 || qint64(layout.rawBytes / kMostInflation) > qint64(plan.dataBytes) + 64)
        return false;
    const auto first = std::find_if(plan.data.begin(), plan.data.end(), [](QByteArrayView chunk) { return !chunk.isEmpty(); });
    // zlib inflates with the window its header declares and refuses a distance beyond it; libdeflate
    // knows no window. They agree when the window is the largest or holds the whole output.
    const int windowBits = (uchar(first->front()) >> 4) + 8;
    return windowBits == 15 || (windowBits < 15 && layout.rawBytes <= (size_t(1) << windowBits));
}

// Inflates the rows with their filter bytes into `rows` (rawBytes); false unless the data is one
// zlib stream that fills them exactly. Image data in several chunks is gathered first, into
// `gatherInto` when given (dataBytes, apart from `rows`).
bool inflateRows(const Plan& plan, uchar* rows, uchar* gatherInto)
{
    Buffer gathered;
    const uchar* stream = reinterpret_cast<const uchar*>(plan.data.front().data());
    if (plan.data.size() > 1) {
        if (!gatherInto) {
            gathered = allocateBuffer(plan.dataBytes);
            gatherInto = gathered.get();
        }
        if (!gatherInto)
            return false;
        size_t at = 0;
        for (const QByteArrayView chunk : plan.data) {
            std::memcpy(gatherInto + at, chunk.data(), size_t(chunk.size()));
            at += size_t(chunk.size());
        }
        stream = gatherInto;
    }
    Decompressor decompressor;
    if (!decompressor.d)
        return false;
    size_t read = 0, written = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor.d, stream, plan.dataBytes, rows,
        plan.layout.rawBytes, &read, &written);
    return result == LIBDEFLATE_SUCCESS && read == plan.dataBytes && written == plan.layout.rawBytes;
}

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

// The first pixels of an 8-bit RGB row made opaque RGBA, eight at a time on 256-bit vectors, as
// far as every read stays inside the row's 3 * width bytes; returns how many it made. The output
// may lie over the input only when the input starts at least `width` bytes after it, as in the
// full-size layout: each step writes 32 bytes where it read 24, so the writes gain 8 bytes a step
// on the reads, and with that lead they never reach a byte still to be read. (Output right on the
// input, which Expander's own loop allows, would overwrite the next step's pixels.)
TESSARY_WIDE quint32 opaqueRgbWide(const uchar* in, quint32* out, quint32 width)
{
    // Within each 128-bit half: bytes 0-11 of the 16 loaded there become four pixels, alpha 0.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    quint32 x = 0;
    for (; 3 * size_t(x) + 28 <= 3 * size_t(width); x += 8) {
        const uchar* p = in + 3 * size_t(x);
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(_mm256_shuffle_epi8(bytes, spread), opaque));
    }
    return x;
}

// One unfiltered row expanded to RGBA, 8 bits (from 1 to 8 bits stored) or 16 (native order).
// The output may lie over the input, starting at or before it: each pixel is read whole before it
// is written, left to right.
class Expander {
public:
    explicit Expander(const Plan& plan)
        : m_plan(plan)
        , m_layout(plan.layout)
    {
    }

    // False for a palette index with no entry (libpng's business).
    bool operator()(const uchar* in, uchar* out) const
    {
        if (m_layout.sixteen()) {
            expand16(in, reinterpret_cast<quint16*>(out));
            return true;
        }
        if (m_layout.colourType == palette)
            return expandPalette(in, reinterpret_cast<quint32*>(out));
        expand8(in, reinterpret_cast<quint32*>(out));
        return true;
    }

private:
    // A sample of 1, 2 or 4 bits, the first pixel in the high bits.
    quint32 packed(const uchar* in, quint32 x) const
    {
        const int depth = m_layout.depth;
        const quint32 perByte = 8 / quint32(depth);
        const int shift = 8 - depth * int(x % perByte + 1);
        return (quint32(in[x / perByte]) >> shift) & ((1u << depth) - 1);
    }

    bool expandPalette(const uchar* in, quint32* out) const
    {
        const auto& entries = m_plan.palette;
        const quint32 size = quint32(m_plan.paletteSize);
        quint32 highest = 0;
        if (m_layout.depth == 8) {
            for (quint32 x = 0; x < m_layout.width; ++x) {
                highest = qMax<quint32>(highest, in[x]);
                out[x] = entries[in[x]];
            }
        } else {
            for (quint32 x = 0; x < m_layout.width; ++x) {
                const quint32 index = packed(in, x);
                highest = qMax(highest, index);
                out[x] = entries[index];
            }
        }
        return highest < size;
    }

    void expand8(const uchar* in, quint32* out) const
    {
        const quint32 width = m_layout.width;
        const auto& key = m_plan.transparentColour;
        switch (m_layout.colourType) {
        case grey: {
            const int depth = m_layout.depth;
            const quint32 scale = 255 / ((1u << depth) - 1);
            for (quint32 x = 0; x < width; ++x) {
                const quint32 stored = depth == 8 ? in[x] : packed(in, x);
                const quint32 alpha = key && stored == (*key)[0] ? 0 : 0xff000000u;
                out[x] = stored * scale * 0x010101u | alpha;
            }
            return;
        }
        case greyAlpha:
            for (quint32 x = 0; x < width; ++x)
                out[x] = quint32(in[2 * x]) * 0x010101u | quint32(in[2 * x + 1]) << 24;
            return;
        case rgb:
            if (key) {
                for (quint32 x = 0; x < width; ++x) {
                    const uchar* p = in + 3 * x;
                    const bool clear = p[0] == (*key)[0] && p[1] == (*key)[1] && p[2] == (*key)[2];
                    out[x] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | (clear ? 0 : 0xff000000u);
                }
            } else {
                for (quint32 x = PixelLanes::wide() ? opaqueRgbWide(in, out, width) : 0; x < width; ++x) {
                    const uchar* p = in + 3 * x;
                    out[x] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | 0xff000000u;
                }
            }
            return;
        case rgba:
            std::memmove(out, in, size_t(width) * 4);
            return;
        }
    }

    static void put(quint16* out, quint16 r, quint16 g, quint16 b, quint16 a)
    {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = a;
    }

    void expand16(const uchar* in, quint16* out) const
    {
        const quint32 width = m_layout.width;
        const auto& key = m_plan.transparentColour;
        switch (m_layout.colourType) {
        case grey:
            for (quint32 x = 0; x < width; ++x, in += 2, out += 4) {
                const quint16 v = bigEndian16(in);
                put(out, v, v, v, key && v == (*key)[0] ? 0 : 0xffff);
            }
            return;
        case greyAlpha:
            for (quint32 x = 0; x < width; ++x, in += 4, out += 4) {
                const quint16 v = bigEndian16(in), a = bigEndian16(in + 2);
                put(out, v, v, v, a);
            }
            return;
        case rgb:
            for (quint32 x = 0; x < width; ++x, in += 6, out += 4) {
                const quint16 r = bigEndian16(in), g = bigEndian16(in + 2), b = bigEndian16(in + 4);
                put(out, r, g, b, key && r == (*key)[0] && g == (*key)[1] && b == (*key)[2] ? 0 : 0xffff);
            }
            return;
        case rgba:
            for (quint32 x = 0; x < width; ++x, in += 8, out += 4) {
                const quint16 r = bigEndian16(in), g = bigEndian16(in + 2), b = bigEndian16(in + 4), a = bigEndian16(in + 6);
                put(out, r, g, b, a);
            }
            return;
        }
    }

    const Plan& m_plan;
    const Layout& m_layout;
};

// The inflated rows, unfiltered in place one after the other (each row's filter reads the one above).
class Rows {
public:
    Rows(const Layout& layout, uchar* rows)
        : m_layout(layout)
        , m_rows(rows)
    {
    }

    // False for a filter type that does not exist. A row holds a whole number of pixels (of one
    // byte for packed samples), so the filters never reach past its end.
    bool unfilter() const
    {
        return PngDirect::unfilter(m_rows, m_layout.height, m_layout.rowBytes, m_layout.pixelBytes);
    }

    const uchar* row(int y) const { return m_rows + size_t(y) * stride() + 1; }

private:
    size_t stride() const { return 1 + m_layout.rowBytes; }

    const Layout& m_layout;
    uchar* m_rows;
};

// Source rows of a band per helper at least: a band is worth a thread's start.
constexpr int kBandRows = 32;
// A stopped picture's decode ends within this many rows once its data is inflated (the inflating
// itself is one call).
constexpr int kRowsBetweenStops = 64;

}

bool PngDirect::unfilter(uchar* rows, quint32 height, size_t rowBytes, int pixelBytes)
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

std::optional<Picture> PngDirect::decode(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    Plan plan;
    if (!readChunks(bytes, &plan))
        return std::nullopt;
    const Layout& layout = plan.layout;
    if (int(layout.width) != info.width || int(layout.height) != info.height || !unfilterFor(layout.pixelBytes))
        return std::nullopt;
    const int k = shrinkFactor(info.width, info.height, minLongEdge);
    const Picture::Depth depth = layout.sixteen() ? Picture::Depth::sixteen : Picture::Depth::eight;
    // The inflated rows lie beside the picture; past the working memory a decoder may take, libpng
    // reads them a row at a time.
    const qint64 outBytes = qint64((info.width + k - 1) / k) * ((info.height + k - 1) / k) * (layout.sixteen() ? 8 : 4);
    if (qint64(layout.rawBytes) + outBytes > ImageLimits::kMaxDecodeBytes)
        return std::nullopt;
    if (!mayInflate(plan))
        return std::nullopt;
    const Expander expand(plan);
    std::atomic<bool> fault { false };
    if (k == 1) {
        // At full size the rows are inflated into the picture's own memory, behind the place of its
        // pixels (no larger buffer is touched): the image data gathered in front of them when it
        // fits there, the pixels then expanded from the first row on, each written no further
        // than what is already read.
        std::optional<Picture> picture = Picture::allocate(info.width, info.height, depth);
        if (!picture)
            return std::nullopt;
        // Its memory made as large as the rows and the image data gathered in front of them need
        // at once, so that the pixels are never moved to grow and no copy of the data lies beside
        // it; what it holds past the pixels goes back once they are made. Should the larger block
        // not be there, libpng may still find room for the picture itself.
        const size_t pixelBytes = size_t(picture->pixels.size());
        const size_t gathered = plan.data.size() > 1 ? plan.dataBytes : 0;
        const size_t room = qMax(pixelBytes, layout.rawBytes + gathered);
        picture->pixels.clear();
        try {
            picture->pixels = QByteArray(qsizetype(room + kSpareBytes), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        uchar* start = reinterpret_cast<uchar*>(picture->pixels.data());
        uchar* rowsAt = start + (room - layout.rawBytes);
        if (!inflateRows(plan, rowsAt, size_t(rowsAt - start) >= plan.dataBytes ? start : nullptr))
            return std::nullopt;
        SpareCores::throwIfStopped();
        const Rows unfiltered(layout, rowsAt);
        if (!unfiltered.unfilter())
            return std::nullopt;
        for (int y = 0; y < picture->height; ++y) {
            if (y % kRowsBetweenStops == 0)
                SpareCores::throwIfStopped();
            if (!expand(unfiltered.row(y), start + size_t(y) * size_t(picture->bytesPerLine())))
                return std::nullopt;
        }
        picture->pixels.resize(qsizetype(pixelBytes));
        if (room > pixelBytes)
            picture->pixels.squeeze(); // a shrink in place
        return picture;
    }
    QByteArray rowsMemory;
    try {
        rowsMemory = QByteArray(qsizetype(layout.rawBytes + kSpareBytes), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    uchar* const rows = reinterpret_cast<uchar*>(rowsMemory.data());
    if (!inflateRows(plan, rows, nullptr))
        return std::nullopt;
    SpareCores::throwIfStopped();
    const Rows unfiltered(layout, rows);
    if (!unfiltered.unfilter())
        return std::nullopt;
    const int width = (info.width + k - 1) / k, height = (info.height + k - 1) / k;
    const qsizetype line = qsizetype(width) * (layout.sixteen() ? 8 : 4);
    const auto averageRows = [&](Picture* picture, int first, int count) {
        int y = first * k;
        const auto nextRow = [&](auto* row) { return expand(unfiltered.row(y++), reinterpret_cast<uchar*>(row)); };
        const bool read = layout.sixteen() ? shrinkRows<quint16>(info.width, info.height, k, picture, first, count, nextRow)
                                           : shrinkRows<uchar>(info.width, info.height, k, picture, first, count, nextRow);
        if (!read)
            fault = true;
    };
    // In one pass (no spare core) the averages are written over the rows already read: output row
    // y ends at (y + 1) * line, where the rows from (y + 1) * k on, still to be read, begin no
    // sooner when a line is at most k stored rows (and the rows' memory holds the whole output).
    // The picture is never held beside its rows.
    if (SpareCores::spare() == 0 && line <= qsizetype(k) * qsizetype(1 + layout.rowBytes)
        && size_t(line) * size_t(height) <= layout.rawBytes) {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.depth = depth;
        picture.pixels = std::move(rowsMemory);
        for (int first = 0; first < height && !fault; first += kRowsBetweenStops) {
            SpareCores::throwIfStopped();
            averageRows(&picture, first, qMin(kRowsBetweenStops, height - first));
        }
        if (fault)
            return std::nullopt;
        picture.pixels.truncate(line * height);
        picture.pixels.squeeze();
        return picture;
    }
    std::optional<Picture> picture = Picture::allocate(width, height, depth);
    if (!picture)
        return std::nullopt;
    SpareCores::throwIfStopped();
    // The rows are expanded and averaged down in bands that may run on spare cores; each band
    // computes exactly what one pass over the picture would.
    SpareCores::forRows(picture->height, qMax(1, kBandRows / k), [&](int first, int count) { averageRows(&*picture, first, count); });
    if (fault)
        return std::nullopt;
    return picture;
}
