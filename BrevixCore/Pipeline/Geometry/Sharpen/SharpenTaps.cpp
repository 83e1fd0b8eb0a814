/*
 * Evaluates the bell curve at whole-pixel offsets, then divides by the total so that blurring
 * leaves flat areas unchanged.
 */
#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenTaps.h"

#include <algorithm>
#include <cmath>

std::vector<float> Sharpen::gaussian(double sigma)
{
    // Sigma 0.5 gives ceil(1.5) = 2, so five weights.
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
