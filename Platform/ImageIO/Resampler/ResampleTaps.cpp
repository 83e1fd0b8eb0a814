#include "Platform/ImageIO/Resampler/ResampleTaps.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace Resampler {

namespace {

constexpr double kLobes = 3.0;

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

}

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
        taps.offset[size_t(i)] = taps.weights.size();
        double sum = 0;
        const size_t start = taps.weights.size();
        for (int j = lo; j <= hi; ++j) {
            const double w = lanczos((j + 0.5 - centre) / widen);
            taps.weights.push_back(float(w));
            sum += w;
        }
        if (sum != 0)
            for (size_t k = start; k < taps.weights.size(); ++k)
                taps.weights[k] = float(taps.weights[k] / sum);
        // The support's whole-pixel ends mostly reach past the filter's last lobe, where a tap
        // weighs exactly 0 (about two taps of every pixel, a fifth of the work at the scales a
        // batch meets). They are left out: a sum starts at +0 and is never -0, and adding a zero
        // of either sign to it changes nothing, so the sums keep their bits.
        size_t begin = start, end = taps.weights.size();
        while (end - begin > 1 && taps.weights[begin] == 0.f)
            ++begin;
        while (end - begin > 1 && taps.weights[end - 1] == 0.f)
            --end;
        taps.weights.erase(taps.weights.begin() + qsizetype(end), taps.weights.end());
        taps.weights.erase(taps.weights.begin() + qsizetype(start), taps.weights.begin() + qsizetype(begin));
        taps.first[size_t(i)] = lo + int(begin - start);
        taps.count[size_t(i)] = int(end - begin);
    }
    return taps;
}

template <int pixels>
GroupedTaps groupTaps(const Taps& taps)
{
    GroupedTaps grouped;
    grouped.pixels = pixels;
    const size_t n = size_t(pixels);
    const size_t groups = taps.first.size() / n;
    grouped.base.resize(groups);
    for (size_t i = 0; i < groups; ++i) {
        int base = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
        // Pixel q of a group takes source pixel base + k + q at step k.
        for (size_t q = 0; q < n; ++q) {
            const int first = taps.first[n * i + q];
            base = qMin(base, first - int(q));
            last = qMax(last, first + taps.count[n * i + q] - 1 - int(q));
        }
        grouped.base[i] = base;
        grouped.count = qMax(grouped.count, last - base + 1);
    }
    grouped.weights.assign(n * groups * size_t(grouped.count), 0.f);
    for (size_t i = 0; i < n * groups; ++i) {
        const int start = taps.first[i] - grouped.base[i / n] - int(i % n);
        float* w = &grouped.weights[(i / n) * n * size_t(grouped.count) + i % n];
        for (int k = 0; k < taps.count[i]; ++k)
            w[n * size_t(start + k)] = taps.weights[taps.offset[i] + size_t(k)];
    }
    return grouped;
}

template GroupedTaps groupTaps<2>(const Taps& taps);
template GroupedTaps groupTaps<4>(const Taps& taps);

}
