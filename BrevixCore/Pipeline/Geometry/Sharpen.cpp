#include "BrevixCore/Pipeline/Geometry/Sharpen.h"

#include "Platform/ImageIO/PixelPairs.h"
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

template <typename Channel>
void loadRow(const Picture& p, int y, float* out)
{
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    for (qsizetype i = 0; i < qsizetype(p.width) * 4; ++i)
        out[i] = float(s[i]);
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

// loadRow eight samples (two pixels) at a time.
template <typename Channel>
TESSARY_WIDE_LANES void loadRowInPairs(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const qsizetype samples = qsizetype(p.width) * 4;
    qsizetype i = 0;
    for (; i + 8 <= samples; i += 8)
        storePixels(out + i, loadChannels(s + i));
    for (; i < samples; ++i)
        out[i] = float(s[i]);
}

// Pixels x and x + 1 of a row blurred across on one vector, in the order of blurAcross. Every tap
// lies inside the row.
TESSARY_WIDE_LANES void blurredPair(const float* row, int x, int r, const float* weights, float* out)
{
    using namespace PixelLanes;
    Pixels a = splatPixels(0.f);
    const float* px = row + 4 * (x - r);
    for (int k = -r; k <= r; ++k, px += 4)
        a += splatPixels(weights[k]) * loadPixels(px);
    storePixels(out + 4 * x, a);
}

// Pixels x...x + 7 the same way: four sums that do not wait on each other (written out, so that
// they stay in registers).
TESSARY_WIDE_LANES void blurredFourPairs(const float* row, int x, int r, const float* weights, float* out)
{
    using namespace PixelLanes;
    Pixels a0 = splatPixels(0.f), a1 = a0, a2 = a0, a3 = a0;
    const float* px = row + 4 * (x - r);
    for (int k = -r; k <= r; ++k, px += 4) {
        const Pixels w = splatPixels(weights[k]);
        a0 += w * loadPixels(px);
        a1 += w * loadPixels(px + 8);
        a2 += w * loadPixels(px + 16);
        a3 += w * loadPixels(px + 24);
    }
    float* o = out + 4 * x;
    storePixels(o, a0);
    storePixels(o + 8, a1);
    storePixels(o + 16, a2);
    storePixels(o + 24, a3);
}

// blurAcross with two pixels per vector wherever they have every tap inside the row, four such
// pairs at a time where it can.
TESSARY_WIDE_LANES void blurAcrossInPairs(const float* row, int width, const std::vector<float>& kernel, float* out)
{
    using namespace PixelLanes;
    const int r = int(kernel.size() / 2);
    const float* weights = kernel.data() + r; // weights[k] for k in -r...r
    for (int x = 0; x < width;) {
        if (x >= r && x + 7 + r < width) {
            blurredFourPairs(row, x, r, weights, out);
            x += 8;
            continue;
        }
        if (x >= r && x + 1 + r < width) {
            blurredPair(row, x, r, weights, out);
            x += 2;
            continue;
        }
        Pixel acc = splat(0.f);
        for (int k = -r; k <= r; ++k)
            acc += splat(weights[k]) * load(row + 4 * std::clamp(x + k, 0, width - 1));
        store(out + 4 * x, acc);
        ++x;
    }
}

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
        , held(size_t(ringRows), -1)
        , taps(size_t(ringRows))
    {
    }

    // The ring's place for source row `row`, and whether it still has to be blurred into it.
    float* slot(int row, bool& toFill)
    {
        const int at = row % ringRows;
        toFill = held[size_t(at)] != row;
        held[size_t(at)] = row;
        return &ring[size_t(at) * rowFloats];
    }

    int width;
    int height;
    int radius;
    size_t rowFloats;
    int ringRows;
    std::vector<float> ring;
    std::vector<float> line;
    std::vector<float> original;
    std::vector<int> held;
    std::vector<const float*> taps;
};

// The sharpened value of the pixel at float `at` of a row, from its original and the rows blurred
// across that band.taps points at.
template <typename Channel>
TESSARY_LANES void sharpenedPixel(Channel* row, const BandRows& band, const std::vector<float>& kernel, size_t at,
                                  PixelLanes::Pixel strength, bool premultiplied, float max)
{
    using namespace PixelLanes;
    Pixel blurred = splat(0.f);
    for (int k = 0; k < band.ringRows; ++k)
        blurred += splat(kernel[size_t(k)]) * load(band.taps[size_t(k)] + at);
    const Pixel o = load(&band.original[at]);
    Channel* dst = row + at;
    const float alpha = o[3];
    const Pixel ceiling = splat(premultiplied ? alpha : max);
    Pixel v = o + strength * (o - blurred);
    v = v < 0.f ? splat(0.f) : v;
    v = v > ceiling ? ceiling : v;
    const Pixel rounded = roundedUp(v);
    for (int c = 0; c < 3; ++c)
        dst[c] = Channel(rounded[c]);
    dst[3] = Channel(alpha);
}

// The same for two pixels.
template <typename Channel>
TESSARY_WIDE_LANES void sharpenedPixels(Channel* dst, PixelLanes::Pixels o, PixelLanes::Pixels blurred, float intensity,
                                   bool premultiplied, float max)
{
    using namespace PixelLanes;
    const Pixels ceiling = premultiplied ? alphas(o) : splatPixels(max);
    Pixels v = o + splatPixels(intensity) * (o - blurred);
    v = v < splatPixels(0.f) ? splatPixels(0.f) : v;
    v = v > ceiling ? ceiling : v;
    const Pixels out = __builtin_shufflevector(roundedUp(v), o, 0, 1, 2, 11, 4, 5, 6, 15);
    storeChannels(dst, __builtin_convertvector(out, Wholes));
}

// The pair of pixels at float `at` of a row: the rows blurred across that band.taps points at,
// blurred down, then each pixel sharpened.
template <typename Channel>
TESSARY_WIDE_LANES void sharpenedPair(Channel* dst, const BandRows& band, const std::vector<float>& kernel, size_t at,
                                      float intensity, bool premultiplied, float max)
{
    using namespace PixelLanes;
    Pixels b = splatPixels(0.f);
    for (int k = 0; k < band.ringRows; ++k)
        b += splatPixels(kernel[size_t(k)]) * loadPixels(band.taps[size_t(k)] + at);
    sharpenedPixels(dst + at, loadPixels(&band.original[at]), b, intensity, premultiplied, max);
}

// Four pairs from float `at` on the same way: four sums that do not wait on each other (written
// out, so that they stay in registers).
template <typename Channel>
TESSARY_WIDE_LANES void sharpenedFourPairs(Channel* dst, const BandRows& band, const std::vector<float>& kernel,
                                           size_t at, float intensity, bool premultiplied, float max)
{
    using namespace PixelLanes;
    Pixels b0 = splatPixels(0.f), b1 = b0, b2 = b0, b3 = b0;
    for (int k = 0; k < band.ringRows; ++k) {
        const Pixels weight = splatPixels(kernel[size_t(k)]);
        const float* row = band.taps[size_t(k)] + at;
        b0 += weight * loadPixels(row);
        b1 += weight * loadPixels(row + 8);
        b2 += weight * loadPixels(row + 16);
        b3 += weight * loadPixels(row + 24);
    }
    const float* o = &band.original[at];
    sharpenedPixels(dst + at, loadPixels(o), b0, intensity, premultiplied, max);
    sharpenedPixels(dst + at + 8, loadPixels(o + 8), b1, intensity, premultiplied, max);
    sharpenedPixels(dst + at + 16, loadPixels(o + 16), b2, intensity, premultiplied, max);
    sharpenedPixels(dst + at + 24, loadPixels(o + 24), b3, intensity, premultiplied, max);
}

// Rows [firstRow, firstRow + rowCount) of the sharpened picture, four lanes at a time.
template <typename Channel>
void sharpenRowsPlain(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity, int firstRow,
                      int rowCount)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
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
            sharpenedPixel(dst, band, kernel, size_t(4 * x), strength, in.premultiplied, max);
    }
}

// The same rows on 256-bit vectors: two pixels per vector, two such pairs at a time.
template <typename Channel>
TESSARY_WIDE void sharpenRowsWide(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity,
                                  int firstRow, int rowCount)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    BandRows band(in, kernel);
    const int w = band.width, h = band.height, r = band.radius;
    const Pixel strength = splat(intensity);
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        loadRowInPairs<Channel>(in, y, band.original.data());
        for (int k = -r; k <= r; ++k) {
            const int row = std::clamp(y + k, 0, h - 1);
            bool toFill = false;
            float* blurred = band.slot(row, toFill);
            if (toFill) {
                loadRowInPairs<Channel>(in, row, band.line.data());
                blurAcrossInPairs(band.line.data(), w, kernel, blurred);
            }
            band.taps[size_t(k + r)] = blurred;
        }
        auto* dst = reinterpret_cast<Channel*>(out.row(y));
        int x = 0;
        for (; x + 8 <= w; x += 8)
            sharpenedFourPairs(dst, band, kernel, size_t(4 * x), intensity, in.premultiplied, max);
        for (; x + 2 <= w; x += 2)
            sharpenedPair(dst, band, kernel, size_t(4 * x), intensity, in.premultiplied, max);
        for (; x < w; ++x)
            sharpenedPixel(dst, band, kernel, size_t(4 * x), strength, in.premultiplied, max);
    }
}

// The fewest rows worth a thread of their own: each band blurs the rows its first one reaches back to.
constexpr int minimumBandRows = 64;

// Where a band of rows is written: a picture of the same size as the input, or the input itself.
using Target = std::function<Picture&(int firstRow, int rowCount)>;

template <typename Channel>
void sharpen(const Picture& in, const Target& target, const std::vector<float>& kernel, float intensity)
{
    // Bands of rows may run on several threads; each row comes out as one pass would make it.
    const auto rows = PixelLanes::wide() ? &sharpenRowsWide<Channel> : &sharpenRowsPlain<Channel>;
    SpareCores::forRows(in.height, minimumBandRows, [&](int firstRow, int rowCount) {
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
    const bool seeThrough = picture.hasTransparency();
    const Picture in = seeThrough ? picture.premultipliedCopy() : picture;
    auto out = Picture::allocate(in.width, in.height, in.depth);
    if (!out)
        return picture;
    FaultPoints::at("sharpen");
    out->premultiplied = in.premultiplied;
    out->iccProfile = in.iccProfile;
    sharpenInto(in, [&](int, int) -> Picture& { return *out; }, radius, intensity);
    return seeThrough && !picture.premultiplied ? out->unpremultipliedCopy() : *out;
}

Picture Sharpen::apply(Picture&& picture, double radius, double intensity)
{
    if (!sharpens(picture, radius, intensity))
        return std::move(picture);
    // Pixels shared with another copy are never written over, and a see-through picture is
    // sharpened premultiplied, in a copy of its own.
    if (!picture.pixels.isDetached() || picture.hasTransparency())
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
