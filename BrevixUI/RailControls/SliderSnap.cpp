/*
 * Converts between slider values, a grid of whole steps and the whole positions of a stock slider.
 * Snapping and key moves turn a value into a grid index, back into a value, and then pass it
 * through clamped. Nothing is stored between calls, so position and value match each other only
 * when given the same bounds and position count.
 */
#include "BrevixUI/RailControls/SliderSnap.h"

#include <algorithm>
#include <cmath>

namespace {

// n when the step is one whole n-th, else 0.
double wholeParts(double step)
{
    // A step of 0.01 gives 100 and is accepted; 0.3 gives 3.33 against 3, misses the tolerance and
    // returns 0.
    const double n = std::round(1 / step);
    return n >= 1 && std::abs(1 / step - n) <= 1e-9 * n ? n : 0;
}

}

namespace SliderSnap {

bool isUsable(double lower, double upper)
{
    return std::isfinite(lower) && std::isfinite(upper) && lower <= upper;
}

double clamped(double value, double lower, double upper)
{
    double s = value;
    // Unlike std::clamp this stays defined for inverted bounds, where upper wins; a NaN fails both
    // tests and comes back unchanged.
    if (s <= lower)
        s = lower;
    if (upper < s)
        s = upper;
    return s;
}

double snapped(double value, double step, double lower, double upper)
{
    return clamped(gridValue(gridIndex(value, step), step), lower, upper);
}

double gridIndex(double value, double step)
{
    // std::round takes halves away from zero; a value times n rounds as the readouts do.
    const double n = wholeParts(step);
    return std::round(n > 0 ? value * n : value / step);
}

double gridValue(double index, double step)
{
    const double n = wholeParts(step);
    return n > 0 ? index / n : index * step;
}

std::optional<double> keyed(double value, double step, int steps, double lower, double upper)
{
    if (!snaps(step) || steps == 0 || !std::isfinite(value) || !isUsable(lower, upper))
        return std::nullopt;
    // With a step of 0.01, 0.826 rounds to index 83, so one step up gives 0.84 and not 0.836.
    const double moved = clamped(gridValue(gridIndex(value, step) + steps, step), lower, upper);
    if (steps > 0 ? moved > value : moved < value)
        return moved;
    return std::nullopt;
}

bool snaps(std::optional<double> step)
{
    return step && *step > 0;
}

int positions(double lower, double upper, std::optional<double> step)
{
    if (!isUsable(lower, upper) || lower == upper)
        return 1;
    if (!snaps(step))
        return basePositions;
    const double perStep = std::ceil((upper - lower) / *step * 4);
    if (!std::isfinite(perStep))
        return mostPositions;
    return int(std::clamp<double>(perStep, basePositions, mostPositions));
}

int position(double value, double lower, double upper, int positions)
{
    if (!isUsable(lower, upper) || lower == upper || std::isnan(value))
        return 0;
    const double fraction = std::clamp((value - lower) / (upper - lower), 0.0, 1.0);
    return int(std::lround(fraction * positions));
}

std::optional<double> value(int position, double lower, double upper, int positions)
{
    if (!isUsable(lower, upper))
        return std::nullopt;
    if (position <= 0 || lower == upper)
        return lower;
    if (position >= positions)
        return upper;
    return lower + (upper - lower) * double(position) / double(positions);
}

int positionsPerStep(double step, double lower, double upper, int positions)
{
    if (!isUsable(lower, upper) || lower == upper)
        return 1;
    // positions must be at least 1, because std::clamp needs its bounds in order. A step of 0.25
    // over 0 to 1 with 10000 positions spans 2500.
    const double perStep = std::ceil(step / (upper - lower) * positions);
    return int(std::clamp<double>(perStep, 1, positions));
}

}
