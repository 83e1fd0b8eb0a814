/*
 * Converts between a double in a range and a slider position from 0 to steps, and lays out an
 * optional label above the slider's frame. Both ends map exactly, so the outermost positions give
 * back the bounds themselves.
 */
#include "DesignKit/Controls/SliderPlan.h"

#include <algorithm>
#include <cmath>

namespace SliderScale {

bool isUsable(double lower, double upper)
{
    return std::isfinite(lower) && std::isfinite(upper) && lower <= upper;
}

int position(double value, double lower, double upper)
{
    // Equal bounds leave no distance to divide by, so they share position 0 with NaN.
    if (!isUsable(lower, upper) || !(lower < upper) || std::isnan(value))
        return 0;
    if (value <= lower)
        return 0;
    if (value >= upper)
        return steps;
    // Halves, so that bounds near the largest doubles do not overflow their difference.
    const double t = (value / 2 - lower / 2) / (upper / 2 - lower / 2);
    // Value 5 in 0 to 20 gives t = 2.5 / 10, a quarter of steps.
    return std::clamp(int(std::lround(t * steps)), 0, steps);
}

std::optional<double> value(int position, double lower, double upper)
{
    if (!isUsable(lower, upper))
        return std::nullopt;
    if (position <= 0)
        return lower;
    if (position >= steps)
        return upper;
    // Here t lies strictly between 0 and 1: a quarter of the way from 10 to 30 is 7.5 + 7.5 = 15.
    const double t = double(position) / steps;
    // A weighted sum rather than lower + (upper - lower) * t, which overflows for wide ranges.
    return std::clamp(lower * (1 - t) + upper * t, lower, upper);
}

}

SliderPlan planSlider(const EnvironmentValues& env, const std::optional<QString>& label, QSizeF sliderHint,
                      double width)
{
    const DKMetrics metrics = env.metrics();
    SliderPlan plan;
    double top = 0;
    double naturalWidth = sliderHint.width();
    if (label) {
        plan.labelFont = UIFont(metrics.body().size);
        plan.labelBox = QRectF(0, 0, width, plan.labelFont->height());
        naturalWidth = std::max(naturalWidth, plan.labelFont->advance(*label));
        // The gap is spent only with a label, though an empty one still counts.
        top = plan.labelBox.height() + SliderPlan::gap;
    }
    const double frameHeight = std::max(metrics.controlHeight(), sliderHint.height());
    plan.sliderFrame = QRectF(0, top, width, frameHeight);
    plan.naturalSize = QSizeF(naturalWidth, top + frameHeight);
    return plan;
}
