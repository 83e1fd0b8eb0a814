/*
 * Translates the quality setting to the ImageIO scale and back, by straight lines between the
 * points of one shared table.
 */
#include "BrevixCore/Pipeline/Codec.h"

#include <array>
#include <cmath>
#include <utility>

namespace {
// Both columns must keep rising: each direction searches one column and divides by the step in it.
constexpr std::array<std::pair<double, double>, 7> points { {
    { 0.0, 0.05 }, { 0.3, 0.2 }, { 0.5, 0.325 }, { 0.6, 0.4 }, { 0.75, 0.45 }, { 0.9, 0.67 }, { 1.0, 0.95 } } };
}

double Codec::imageIOQuality(double quality)
{
    // A NaN setting is read as the lowest quality rather than passed on.
    const double q = std::isnan(quality) || quality <= 0 ? 0 : quality > 1 ? 1 : quality;
    if (q == 0)
        return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].first >= q) {
            const auto [x0, y0] = points[i - 1];
            const auto [x1, y1] = points[i];
            // 0.8 lies between 0.75 and 0.9: 0.45 + 0.05 × 0.22 / 0.15 is about 0.523.
            return y0 + (q - x0) * (y1 - y0) / (x1 - x0);
        }
    }
    return points.back().second;
}

double Codec::settingForImageIOQuality(double platformQuality)
{
    if (std::isnan(platformQuality) || platformQuality <= points.front().second)
        return 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].second >= platformQuality) {
            const auto [x0, y0] = points[i - 1];
            const auto [x1, y1] = points[i];
            // 0.56 lies between 0.45 and 0.67: 0.75 + 0.11 × 0.15 / 0.22 = 0.825.
            return x0 + (platformQuality - y0) * (x1 - x0) / (y1 - y0);
        }
    }
    return 1;
}
