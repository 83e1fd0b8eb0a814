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
void loadRow(const Picture& p, int y, float* out)
{
    if (p.depth == Picture::Depth::eight) {
        const uchar* s = p.row(y);
        for (int i = 0; i < p.width * 4; ++i)
            out[i] = s[i];
    } else {
        const quint16* s = p.row16(y);
        for (int i = 0; i < p.width * 4; ++i)
            out[i] = s[i];
    }
    if (p.premultiplied)
        return;
    const float max = p.depth == Picture::Depth::sixteen ? 65535.f : 255.f;
    for (int x = 0; x < p.width; ++x) {
        float* v = out + 4 * x;
        if (v[3] < max) {
            const float a = v[3] / max;
            v[0] *= a;
            v[1] *= a;
            v[2] *= a;
        }
    }
}

// One output pixel from its premultiplied floats.
template <typename Channel>
inline void storePixel(Channel* d, PixelLanes::Pixel in, bool premultiplied, float max)
{
    float v[4] = { in[0], in[1], in[2], in[3] };
    v[3] = std::clamp(v[3], 0.f, max);
    if (!premultiplied) {
        if (v[3] <= 0.f) {
            v[0] = v[1] = v[2] = 0.f;
        } else if (v[3] < max) {
            const float a = v[3] / max;
            for (int c = 0; c < 3; ++c)
                v[c] /= a;
        }
    }
    for (int c = 0; c < 3; ++c)
        v[c] = std::clamp(v[c], 0.f, premultiplied ? v[3] : max);
    // Every value is clamped to 0...max above, so adding a half and truncating rounds it.
    for (int c = 0; c < 4; ++c)
        d[c] = Channel(v[c] + 0.5f);
}

// Output row y, each pixel the vertical taps' weighted sum of the filtered rows `taps` points at.
template <typename Channel>
void storeRow(Picture& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    for (int x = 0; x < p.width; ++x, d += 4) {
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
    const int width = out.width;
    const int depth = *std::max_element(down.count.begin(), down.count.end()) + 1;
    const size_t rowFloats = size_t(width) * 4;
    std::vector<float> ring(rowFloats * size_t(depth));
    std::vector<float> source(size_t(picture.width) * 4);
    std::vector<const float*> taps(static_cast<size_t>(depth));
    int filtered = down.first[size_t(firstRow)]; // source rows before it are not needed
    auto filterRow = [&](int y) {
        loadRow(picture, y, source.data());
        float* m = &ring[size_t(y % depth) * rowFloats];
        for (int x = 0; x < width; ++x) {
            const float* w = &across.weights[across.offset[size_t(x)]];
            const float* s = &source[size_t(across.first[size_t(x)]) * 4];
            Pixel acc = splat(0.f);
            for (int k = 0; k < across.count[size_t(x)]; ++k, s += 4)
                acc += splat(w[k]) * load(s);
            store(m + 4 * x, acc);
        }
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
