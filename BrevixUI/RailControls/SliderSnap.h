// The arithmetic of the rail's sliders. Snapping: the nearest whole number of steps (halves away
// from zero), then held inside the range (the lower bound first). Home: the home value held inside
// the range the same way. Positions: the stock slider moves over whole positions, enough of them
// that every value a step can reach is a position of its own (at least four per step), with the
// ends writing exactly the bounds; a range whose bounds are not finite or are inverted has one
// position and writes nothing. Pure.
#pragma once

#include <optional>

namespace SliderSnap {

inline constexpr int basePositions = 10000;
inline constexpr int mostPositions = 4'000'000;

bool isUsable(double lower, double upper);

// Held inside the range: at or below the lower bound gives the lower bound, then above the upper
// bound gives the upper bound.
double clamped(double value, double lower, double upper);
double snapped(double value, double step, double lower, double upper);

// A step that snaps: present and above 0.
bool snaps(std::optional<double> step);

int positions(double lower, double upper, std::optional<double> step);
int position(double value, double lower, double upper, int positions);
std::optional<double> value(int position, double lower, double upper, int positions);
// The positions one step spans, at least 1 (keys move at least a step, so they never snap back).
int positionsPerStep(double step, double lower, double upper, int positions);

}
