#include "BrevixCore/Pipeline/Geometry/Sharpen.h"

#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Rows [firstRow, firstRow + rowCount) of the sharpened picture.
template <typename Channel>
void sharpenRows(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity, int firstRow,
                 int rowCount)
{
    using namespace PixelLanes;
    FaultPoints::at("sharpen.band");
    const int w = in.width;
    const int h = in.height;
    const int r = int(kernel.size() / 2);
    const float max = float(std::numeric_limits<Channel>::max());
    const size_t rowFloats = size_t(w) * 4;
    // A ring of the rows blurred across that the vertical pass needs; it indexes rows modulo its
    // size, which works because rows are asked for in rising order.
    const int ringRows = 2 * r + 1;
    std::vector<float> ring(rowFloats * size_t(ringRows));
    std::vector<float> line(rowFloats);
    std::vector<int> held(size_t(ringRows), -1);
    const auto across = [&](int y) -> const float* {
        const int slot = y % ringRows;
        float* dst = &ring[size_t(slot) * rowFloats];
        if (held[size_t(slot)] != y) {
            loadRow<Channel>(in, y, line.data());
            blurAcross(line.data(), w, kernel, dst);
            held[size_t(slot)] = y;
        }
        return dst;
    };
    std::vector<float> original(rowFloats);
    std::vector<const float*> taps(static_cast<size_t>(ringRows));
    const Pixel strength = splat(intensity);
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        loadRow<Channel>(in, y, original.data());
        for (int k = -r; k <= r; ++k)
            taps[size_t(k + r)] = across(std::clamp(y + k, 0, h - 1));
        auto* dst = reinterpret_cast<Channel*>(out.row(y));
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(4 * x);
            Pixel blurred = splat(0.f);
            for (int k = 0; k < ringRows; ++k)
                blurred += splat(kernel[size_t(k)]) * load(taps[size_t(k)] + at);
            const Pixel o = load(&original[at]);
            const float alpha = o[3];
            const Pixel ceiling = splat(in.premultiplied ? alpha : max);
            Pixel v = o + strength * (o - blurred);
            v = v < 0.f ? splat(0.f) : v;
            v = v > ceiling ? ceiling : v;
            const Pixel rounded = roundedUp(v);
            for (int c = 0; c < 3; ++c)
                dst[at + size_t(c)] = Channel(rounded[c]);
            dst[at + 3] = Channel(alpha);
        }
    }
}

// The fewest rows worth a thread of their own: each band blurs the rows its first one reaches back to.
constexpr int minimumBandRows = 32;

template <typename Channel>
void sharpen(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity)
{
    // Bands of rows may run on several threads; each row comes out as one pass would make it.
    SpareCores::forRows(in.height, minimumBandRows, [&](int firstRow, int rowCount) {
        sharpenRows<Channel>(in, out, kernel, intensity, firstRow, rowCount);
    });
}

}

Picture Sharpen::apply(const Picture& picture, double radius, double intensity)
{
    if (picture.isNull() || !isRGB(picture.iccProfile) || !(radius > 0) || !(intensity > 0))
        return picture;
    const bool seeThrough = picture.hasTransparency();
    const Picture in = seeThrough ? picture.premultipliedCopy() : picture;
    auto out = Picture::allocate(in.width, in.height, in.depth);
    if (!out)
        return picture;
    FaultPoints::at("sharpen");
    out->premultiplied = in.premultiplied;
    out->iccProfile = in.iccProfile;
    const std::vector<float> kernel = gaussian(radius);
    if (in.depth == Picture::Depth::sixteen)
        sharpen<quint16>(in, *out, kernel, float(intensity));
    else
        sharpen<uchar>(in, *out, kernel, float(intensity));
    return seeThrough && !picture.premultiplied ? out->unpremultipliedCopy() : *out;
}
