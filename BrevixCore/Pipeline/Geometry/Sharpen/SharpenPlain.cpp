// The plain form of the sharpen's row loops: one pixel (four lanes, alpha among them) at a time,
// which every x86-64 processor runs. It is the reference the vector forms must equal byte for byte.
#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenRows.h"

namespace Sharpen {

namespace {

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

}

SharpenRows plainRows(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return &sharpenRowsPlain<quint16>;
    return &sharpenRowsPlain<uchar>;
}

}
