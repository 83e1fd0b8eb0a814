// The plain form of the resampler's row loops: four lanes (one pixel) at a time, which every x86-64
// processor runs. It is the reference the vector forms must equal byte for byte.
#include "Platform/ImageIO/Resampler/ResamplePixel.h"
#include "Platform/ImageIO/Resampler/ResampleRows.h"

#include <limits>

namespace Resampler {

namespace {

// One source row as premultiplied floats.
template <typename Channel>
void loadRow(const Picture& p, int y, float* out)
{
    using namespace PixelLanes;
    const auto* s = reinterpret_cast<const Channel*>(p.row(y));
    const float max = float(std::numeric_limits<Channel>::max());
    // Read once: the stores are byte copies, after which the compiler would read them again.
    const int width = p.width;
    const bool straight = !p.premultiplied;
    for (int x = 0; x < width; ++x, s += 4) {
        Pixel v = __builtin_convertvector((Whole{ s[0], s[1], s[2], s[3] }), Pixel);
        if (straight && v[3] < max) {
            const float a = v[3] / max;
            v *= Pixel{ a, a, a, 1.f };
        }
        store(out + 4 * x, v);
    }
}

// Output row y, each pixel the vertical taps' weighted sum of the filtered rows `taps` points at.
template <typename Channel>
void storeRow(const Rows& p, int y, const float* const* taps, const float* weights, int count)
{
    using namespace PixelLanes;
    const float max = float(std::numeric_limits<Channel>::max());
    auto* d = reinterpret_cast<Channel*>(p.row(y));
    // Read once: the stores are byte copies, after which the compiler would read them again.
    const int width = p.width;
    const bool premultiplied = p.premultiplied;
    int x = 0;
    // Four pixels at a time: four sums that do not wait on each other, each in the order of one.
    for (; x + 4 <= width; x += 4, d += 16) {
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
        storePixel(d, a0, premultiplied, max);
        storePixel(d + 4, a1, premultiplied, max);
        storePixel(d + 8, a2, premultiplied, max);
        storePixel(d + 12, a3, premultiplied, max);
    }
    for (; x < width; ++x, d += 4)
        storeSummed(d, taps, weights, count, size_t(x) * 4, premultiplied, max);
}

// Source row y loaded and filtered across into m, four lanes at a time.
template <typename Channel>
void filterRowPlain(const Picture& picture, int y, const Across& taps, float* source, float* m, int width)
{
    using namespace PixelLanes;
    const Taps& across = taps.taps;
    loadRow<Channel>(picture, y, source);
    const auto filteredPixel = [&](int x) {
        const float* w = &across.weights[across.offset[size_t(x)]];
        const float* s = &source[size_t(across.first[size_t(x)]) * 4];
        Pixel acc = splat(0.f);
        for (int k = 0; k < across.count[size_t(x)]; ++k, s += 4)
            acc += splat(w[k]) * load(s);
        return acc;
    };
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
}

}

RowLoops plainLoops(Picture::Depth depth)
{
    if (depth == Picture::Depth::sixteen)
        return { &filterRowPlain<quint16>, &storeRow<quint16> };
    return { &filterRowPlain<uchar>, &storeRow<uchar> };
}

}
