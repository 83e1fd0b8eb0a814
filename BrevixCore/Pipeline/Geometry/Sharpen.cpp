#include "BrevixCore/Pipeline/Geometry/Sharpen.h"

#include "Platform/ImageIO/PixelPairs.h"
#include "Platform/ImageIO/WidestLanes.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

bool Sharpen::wanted(QSizeF before, QSizeF after)
{
    const double referenceLong = std::max(before.width(), before.height());
    const double newLong = std::max(after.width(), after.height());
    return referenceLong > 0 && newLong > 0 && newLong / referenceLong <= 0.9;
}

namespace {

bool isRGB(const QByteArray& icc)
{
    // An ICC header names its colour space at bytes 16...19; no profile means sRGB.
    return icc.isEmpty() || (icc.size() >= 20 && icc.mid(16, 4) == "RGB ");
}

std::vector<float> gaussian(double sigma)
{
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[size_t(i + radius)] = float(w);
        sum += w;
    }
    for (float& w : kernel)
        w = float(w / sum);
    return kernel;
}

// A colour sample premultiplied by its pixel's alpha, and back, as Picture's copies do it: a
// see-through pixel is sharpened premultiplied and comes back straight, an opaque one is its own
// premultiplied form. Each pixel is handled by its own alpha, so no pass over the whole picture
// has to ask first whether any pixel is see-through.
template <typename Channel>
TESSARY_LANES Channel premultipliedSample(quint32 sample, quint32 alpha)
{
    constexpr quint32 max = std::numeric_limits<Channel>::max();
    return Channel((sample * alpha + max / 2) / max);
}

template <typename Channel>
TESSARY_LANES void straighten(Channel* pixel)
{
    constexpr quint64 max = std::numeric_limits<Channel>::max();
    const quint64 alpha = pixel[3];
    for (int c = 0; c < 3; ++c)
        pixel[c] = alpha == 0 ? Channel(0) : Channel(std::min<quint64>(max, (pixel[c] * max + alpha / 2) / alpha));
}

// Row y as premultiplied floats, four to a pixel: converted whole (on vector registers), then
// the see-through pixels of a row that has any premultiplied.
template <typename Channel>
void loadRow(const Picture& p, int y, float* out)
{
    constexpr quint32 max = std::numeric_limits<Channel>::max();
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    for (qsizetype i = 0; i < qsizetype(p.width) * 4; ++i)
        out[i] = float(s[i]);
    if (p.premultiplied || p.rowIsOpaque(y))
        return;
    for (int x = 0; x < p.width; ++x, s += 4, out += 4)
        if (const quint32 alpha = s[3]; alpha < max)
            for (int c = 0; c < 3; ++c)
                out[c] = float(premultipliedSample<Channel>(s[c], alpha));
}

// One row blurred across, channels interleaved (the alpha lane too, which no one reads).
void blurAcross(const float* row, int width, const std::vector<float>& kernel, float* out)
{
    using namespace PixelLanes;
    const int r = int(kernel.size() / 2);
    const float* weights = kernel.data() + r; // weights[k] for k in -r...r
    for (int x = 0; x < width; ++x) {
        Pixel acc = splat(0.f);
        if (x >= r && x + r < width) {
            const float* px = row + 4 * (x - r);
            for (int k = -r; k <= r; ++k, px += 4)
                acc += splat(weights[k]) * load(px);
        } else {
            for (int k = -r; k <= r; ++k)
                acc += splat(weights[k]) * load(row + 4 * std::clamp(x + k, 0, width - 1));
        }
        store(out + 4 * x, acc);
    }
}

// Which source row each place of a ring of rows holds; rows are asked for in rising order, each
// at the place of its number modulo the ring's size.
class RingPlaces {
public:
    explicit RingPlaces(int size)
        : m_held(size_t(size), -1)
    {
    }

    // The place for source row `row`, and whether it still has to be filled.
    int place(int row, bool& toFill)
    {
        const size_t at = size_t(row) % m_held.size();
        toFill = m_held[at] != row;
        m_held[at] = row;
        return int(at);
    }

private:
    std::vector<int> m_held;
};

// The rows blurred across that the vertical pass needs, in a ring indexed by row modulo its size
// (rows are asked for in rising order), and the buffers a band of rows works in.
struct BandRows {
    BandRows(const Picture& in, const std::vector<float>& kernel)
        : width(in.width)
        , height(in.height)
        , radius(int(kernel.size() / 2))
        , rowFloats(size_t(width) * 4)
        , ringRows(2 * radius + 1)
        , ring(rowFloats * size_t(ringRows))
        , line(rowFloats)
        , original(rowFloats)
        , places(ringRows)
        , taps(size_t(ringRows))
    {
    }

    // The ring's place for source row `row`, and whether it still has to be blurred into it.
    float* slot(int row, bool& toFill) { return &ring[size_t(places.place(row, toFill)) * rowFloats]; }

    int width;
    int height;
    int radius;
    size_t rowFloats;
    int ringRows;
    std::vector<float> ring;
    std::vector<float> line;
    std::vector<float> original;
    RingPlaces places;
    std::vector<const float*> taps;
};

// The sharpened pixel at float `at` of a row, from its original and the rows blurred across that
// band.taps points at; back to straight colour unless the picture is premultiplied.
template <typename Channel>
TESSARY_LANES void sharpenedPixel(Channel* row, const BandRows& band, const std::vector<float>& kernel, size_t at,
                                  PixelLanes::Pixel strength, bool premultiplied)
{
    using namespace PixelLanes;
    Pixel blurred = splat(0.f);
    for (int k = 0; k < band.ringRows; ++k)
        blurred += splat(kernel[size_t(k)]) * load(band.taps[size_t(k)] + at);
    const Pixel o = load(&band.original[at]);
    Channel* dst = row + at;
    const float alpha = o[3];
    // Premultiplied colour reaches at most its alpha (the maximum where the pixel is opaque).
    const Pixel ceiling = splat(alpha);
    Pixel v = o + strength * (o - blurred);
    v = v < 0.f ? splat(0.f) : v;
    v = v > ceiling ? ceiling : v;
    const Pixel rounded = roundedUp(v);
    for (int c = 0; c < 3; ++c)
        dst[c] = Channel(rounded[c]);
    dst[3] = Channel(alpha);
    if (!premultiplied && alpha < float(std::numeric_limits<Channel>::max()))
        straighten(dst);
}

// Rows [firstRow, firstRow + rowCount) of the sharpened picture, four lanes at a time.
template <typename Channel>
void sharpenRowsPlain(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity, int firstRow,
                      int rowCount)
{
    using namespace PixelLanes;
    BandRows band(in, kernel);
    const int w = band.width, h = band.height, r = band.radius;
    const auto across = [&](int y) -> const float* {
        bool toFill = false;
        float* dst = band.slot(y, toFill);
        if (toFill) {
            loadRow<Channel>(in, y, band.line.data());
            blurAcross(band.line.data(), w, kernel, dst);
        }
        return dst;
    };
    const Pixel strength = splat(intensity);
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        loadRow<Channel>(in, y, band.original.data());
        for (int k = -r; k <= r; ++k)
            band.taps[size_t(k + r)] = across(std::clamp(y + k, 0, h - 1));
        auto* dst = reinterpret_cast<Channel*>(out.row(y));
        for (int x = 0; x < w; ++x)
            sharpenedPixel(dst, band, kernel, size_t(4 * x), strength, in.premultiplied);
    }
}

// The wide form keeps only the colour: rows of three floats a pixel, blurred as one run of
// samples (a sample's neighbours across are three floats away on either side), eight samples a
// vector whatever pixels they belong to, so that no lane is spent on alpha. Each sample gets the
// same products in the same order as in the plain form, so the pixels are the same to the bit.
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

// The rows a band of the wide form works in. Each source row it reaches is read once: its colour,
// premultiplied, as floats with `radius` copies of its edge pixels on either side, and those
// blurred across, in rings indexed by row modulo their size (rows are asked for in rising order).
// Every buffer has a 512-bit vector's room past its samples, which the loops may read and write.
struct ColourRows {
    ColourRows(const Picture& in, const std::vector<float>& kernel)
        : width(in.width)
        , height(in.height)
        , radius(int(kernel.size() / 2))
        , samples(size_t(width) * 3)
        , lineFloats(size_t(width + 2 * radius) * 3 + 16)
        , blurredFloats(samples + 16)
        , ringRows(2 * radius + 1)
        , lines(lineFloats * size_t(ringRows))
        , blurred(blurredFloats * size_t(ringRows))
        , opaque(size_t(ringRows))
        , places(ringRows)
        , colour(samples + 32)
        , ceiling(blurredFloats)
        , taps(size_t(ringRows))
    {
    }

    float* line(int at) { return &lines[size_t(at) * lineFloats]; }
    float* blurredRow(int at) { return &blurred[size_t(at) * blurredFloats]; }

    int width;
    int height;
    int radius;
    size_t samples;
    size_t lineFloats;
    size_t blurredFloats;
    int ringRows;
    std::vector<float> lines;
    std::vector<float> blurred;
    std::vector<char> opaque;
    RingPlaces places;
    std::vector<quint16> colour; // a row's samples as Channels (bytes or 16-bit words)
    std::vector<float> ceiling;
    std::vector<const float*> taps;
};

// The colour samples of a straight row's see-through pixels premultiplied, as the plain form
// loads them (opaque pixels are their own premultiplied form).
template <typename Channel>
void premultiplySeeThrough(const Channel* s, int width, Channel* colour)
{
    constexpr quint32 max = std::numeric_limits<Channel>::max();
    for (int x = 0; x < width; ++x)
        if (const quint32 alpha = s[4 * x + 3]; alpha < max)
            for (int c = 0; c < 3; ++c)
                colour[3 * x + c] = premultipliedSample<Channel>(s[4 * x + c], alpha);
}

// The `r` pixels on either side of a line's n samples (which start 3 * r in) made copies of its
// edge pixels, for the blur across.
inline void padWithEdges(float* line, int r, size_t n)
{
    float* inside = line + 3 * r;
    for (int k = 0; k < r; ++k)
        for (int c = 0; c < 3; ++c) {
            line[3 * k + c] = inside[c];
            inside[n + 3 * size_t(k) + size_t(c)] = inside[n - 3 + size_t(c)];
        }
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

// The rows of row y's blur made ready, as both vector forms need them: every row of its reach in
// the ring (filled by `fill` where it is new there), the taps pointed at their blurred rows, and
// where row y is see-through, each sample's ceiling set to its pixel's alpha. Returns row y's place.
using FillRow = void (*)(ColourRows&, const Picture&, int, int, const std::vector<float>&);

template <typename Channel>
int takeRowsAround(ColourRows& rows, const Picture& in, int y, const std::vector<float>& kernel, FillRow fill)
{
    const int r = rows.radius;
    int own = 0;
    for (int k = -r; k <= r; ++k) {
        const int row = std::clamp(y + k, 0, rows.height - 1);
        bool toFill = false;
        const int at = rows.places.place(row, toFill);
        if (toFill)
            fill(rows, in, row, at, kernel);
        rows.taps[size_t(k + r)] = rows.blurredRow(at);
        if (k == 0)
            own = at;
    }
    if (!rows.opaque[size_t(own)]) {
        const auto* source = reinterpret_cast<const Channel*>(in.row(y));
        for (int x = 0; x < rows.width; ++x)
            for (int c = 0; c < 3; ++c)
                rows.ceiling[size_t(3 * x + c)] = float(source[4 * x + 3]);
    }
    return own;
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

// The widest form: the same rows as sharpenRowsWide, sixteen samples an instruction, the products
// and sums the same in the same order; colour is picked from and spread into the pixels with one
// permutation of bytes or words per 64 bytes, and the row's last pixels are read and written
// under a mask, so nothing past a row is touched.
template <typename Channel>
constexpr int pixelsPerWidestStep = int(64 / (4 * sizeof(Channel)));

// The samples a widest step handles: 48 bytes of colour from 64 of pixels.
template <typename Channel>
constexpr int samplesPerWidestStep = 3 * pixelsPerWidestStep<Channel>;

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

// Sixteen samples as sharpenedSamples makes them, stored as whole 8 or 16-bit samples.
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

// The fewest rows worth a thread of their own: each band blurs the rows its first one reaches back to.
constexpr int minimumSharpenBandRows = 64;

// Where a band of rows is written: a picture of the same size as the input, or the input itself.
using Target = std::function<Picture&(int firstRow, int rowCount)>;

template <typename Channel>
void sharpen(const Picture& in, const Target& target, const std::vector<float>& kernel, float intensity)
{
    // Bands of rows may run on several threads; each row comes out as one pass would make it.
    const auto rows = PixelLanes::widest() ? &sharpenRowsWidest<Channel>
        : PixelLanes::wide()               ? &sharpenRowsWide<Channel>
                                           : &sharpenRowsPlain<Channel>;
    SpareCores::forRows(in.height, minimumSharpenBandRows, [&](int firstRow, int rowCount) {
        FaultPoints::at("sharpen.band");
        rows(in, target(firstRow, rowCount), kernel, intensity, firstRow, rowCount);
    });
}

void sharpenInto(const Picture& in, const Target& target, double radius, double intensity)
{
    const std::vector<float> kernel = gaussian(radius);
    if (in.depth == Picture::Depth::sixteen)
        sharpen<quint16>(in, target, kernel, float(intensity));
    else
        sharpen<uchar>(in, target, kernel, float(intensity));
}

bool sharpens(const Picture& picture, double radius, double intensity)
{
    return !picture.isNull() && isRGB(picture.iccProfile) && radius > 0 && intensity > 0;
}

}

Picture Sharpen::apply(const Picture& picture, double radius, double intensity)
{
    if (!sharpens(picture, radius, intensity))
        return picture;
    auto out = Picture::allocate(picture.width, picture.height, picture.depth);
    if (!out)
        return picture;
    FaultPoints::at("sharpen");
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    sharpenInto(picture, [&](int, int) -> Picture& { return *out; }, radius, intensity);
    return std::move(*out);
}

Picture Sharpen::apply(Picture&& picture, double radius, double intensity)
{
    if (!sharpens(picture, radius, intensity))
        return std::move(picture);
    // Pixels shared with another copy are never written over.
    if (!picture.pixels.isDetached())
        return apply(std::as_const(picture), radius, intensity);
    FaultPoints::at("sharpen");
    std::optional<Picture> apart;
    std::once_flag madeApart;
    // In one pass down the picture each row is written over its original once that has been read
    // and every row it blurs has been blurred (the rows below it are read before they are
    // written); split into bands on spare cores, a band would write over rows its neighbour still
    // reads, so the bands then write into a picture of their own, made by the first of them.
    sharpenInto(picture, [&](int, int rowCount) -> Picture& {
        if (rowCount == picture.height)
            return picture;
        std::call_once(madeApart, [&] {
            apart = Picture::allocate(picture.width, picture.height, picture.depth);
            if (!apart)
                throw std::bad_alloc();
            apart->premultiplied = picture.premultiplied;
            apart->iccProfile = picture.iccProfile;
        });
        return *apart;
    }, radius, intensity);
    return apart ? std::move(*apart) : std::move(picture);
}
