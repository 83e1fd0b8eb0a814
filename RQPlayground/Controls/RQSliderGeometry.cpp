/*
 * Converts between values and positions along a track one knob shorter than the control; usable()
 * guards both divisions.
 */
#include "RQPlayground/Controls/RQSliderGeometry.h"

#include <algorithm>
#include <cmath>

double RQSliderGeometry::usableWidth() const
{
    return std::max(std::isfinite(width) ? width : 0.0, 1.0) - knob;
}

bool RQSliderGeometry::usable() const
{
    return usableWidth() > 0 && std::isfinite(lower) && std::isfinite(upper) && upper > lower;
}

double RQSliderGeometry::fraction(double value) const
{
    if (!usable() || std::isnan(value))
        return 0;
    return (std::clamp(value, lower, upper) - lower) / (upper - lower);
}

std::optional<double> RQSliderGeometry::valueAt(double x) const
{
    if (!usable() || std::isnan(x))
        return std::nullopt;
    // The pointer marks the knob's centre: at width 116, x = 33 gives (33 - 8) / 100 = 0.25.
    const double c = std::clamp((x - knob / 2) / usableWidth(), 0.0, 1.0);
    return lower + (upper - lower) * c;
}
