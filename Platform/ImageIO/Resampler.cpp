#include "Platform/ImageIO/Resampler.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr double kLobes = 3.0;
// The fewest output rows worth a thread of their own: each band filters the source rows its first
// output row reaches back to once more.
constexpr int minimumBandRows = 32;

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
        taps.first[size_t(i)] = lo;
        taps.offset[size_t(i)] = taps.weights.size();
        double sum = 0;
        const size_t start = taps.weights.size();
        for (int j = lo; j <= hi; ++j) {
            const double w = lanczos((j + 0.5 - centre) / widen);
            taps.weights.push_back(float(w));
            sum += w;
        }
        taps.count[size_t(i)] = hi - lo + 1;
        if (sum != 0)
            for (size_t k = start; k < taps.weights.size(); ++k)
                taps.weights[k] = float(taps.weights[k] / sum);
    }
    return taps;
}

// One source row as premultiplied floats.
template <typename Channel>
void loadRow(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const float max = float(std::numeric_limits<Channel>::max());
    for (int x = 0; x < p.width; ++x, s += 4) {
        Pixel v = __builtin_convertvector((Whole{ s[0], s[1], s[2], s[3] }), Pixel);
        if (!p.premultiplied && v[3] < max) {
            const float a = v[3] / max;
            v *= Pixel{ a, a, a, 1.f };
        }
        store(out + 4 * x, v);
    }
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

// Output row y, each pixel the vertical taps' weighted sum of the filtered rows `taps` points at.
template <typename Channel>
void storeRow(Picture& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    int x = 0;
    // Four pixels at a time: four sums that do not wait on each other, each in the order of one.
    for (; x + 4 <= p.width; x += 4, d += 16) {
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
        storePixel(d, a0, p.premultiplied, max);
        storePixel(d + 4, a1, p.premultiplied, max);
        storePixel(d + 8, a2, p.premultiplied, max);
        storePixel(d + 12, a3, p.premultiplied, max);
    }
    for (; x < p.width; ++x, d += 4) {
        const size_t at = size_t(x) * 4;
        Pixel acc = splat(0.f);
        for (int k = 0; k < count; ++k)
            acc += splat(weights[k]) * load(taps[k] + at);
        storePixel(d, acc, p.premultiplied, max);
    }
}

// Output rows [firstRow, firstRow + rowCount). Horizontally filtered source rows are kept in a
// ring just deep enough for the vertical taps of one output row: each source row the band needs
// is filtered once, and the working memory stays a few rows instead of a whole intermediate
// picture.
void resizeRows(const Picture& picture, Picture& out, const Taps& across, const Taps& down, int firstRow, int rowCount)
{
    using namespace PixelLanes;
    FaultPoints::at("resample.band");
    const int width = out.width;
    const int depth = *std::max_element(down.count.begin(), down.count.end()) + 1;
    const size_t rowFloats = size_t(width) * 4;
    std::vector<float> ring(rowFloats * size_t(depth));
    std::vector<float> source(size_t(picture.width) * 4);
    std::vector<const float*> taps(static_cast<size_t>(depth));
    int filtered = down.first[size_t(firstRow)]; // source rows before it are not needed
    const auto filteredPixel = [&](int x) {
        const float* w = &across.weights[across.offset[size_t(x)]];
        const float* s = &source[size_t(across.first[size_t(x)]) * 4];
        Pixel acc = splat(0.f);
        for (int k = 0; k < across.count[size_t(x)]; ++k, s += 4)
            acc += splat(w[k]) * load(s);
        return acc;
    };
    auto filterRow = [&](int y) {
        if (picture.depth == Picture::Depth::sixteen)
            loadRow<quint16>(picture, y, source.data());
        else
            loadRow<uchar>(picture, y, source.data());
        float* m = &ring[size_t(y % depth) * rowFloats];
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
    };
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        const int first = down.first[size_t(y)], count = down.count[size_t(y)];
        filtered = qMax(filtered, first);
        while (filtered < first + count)
            filterRow(filtered++);
        for (int k = 0; k < count; ++k)
            taps[size_t(k)] = &ring[size_t((first + k) % depth) * rowFloats];
        const float* w = &down.weights[down.offset[size_t(y)]];
        if (out.depth == Picture::Depth::sixteen)
            storeRow<quint16>(out, y, taps.data(), w, count);
        else
            storeRow<uchar>(out, y, taps.data(), w, count);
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

std::optional<Picture> Resampler::resize(const Picture& picture, int width, int height)
{
    if (picture.isNull() || !ImageLimits::fits(width, height))
        return std::nullopt;
    if (width == picture.width && height == picture.height)
        return picture;
    auto out = Picture::allocate(width, height, picture.depth);
    if (!out)
        return std::nullopt;
    FaultPoints::at("resample");
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;

    const Taps across = makeTaps(picture.width, width);
    const Taps down = makeTaps(picture.height, height);
    // Bands of output rows may run on several threads; each computes its rows exactly as one pass
    // over the whole picture would, so the result does not depend on how it was cut.
    SpareCores::forRows(height, minimumBandRows, [&](int firstRow, int rowCount) {
        resizeRows(picture, *out, across, down, firstRow, rowCount);
    });
    return out;
}
