// The arithmetic of the rail's sliders. Snapping: the nearest whole number of steps (halves away
// from zero), then held inside the range (the lower bound first). Home: the home value held inside
// the range the same way. A grid is the whole multiples of a step; a step that is one whole
// n-th (0.01, 0.005, 0.25) gives its values as k / n, so a hundredth grid's 0.82 is the 0.82 a
// preset or a file writes, where 82 × 0.01 is not. Keys: from the value as its readout rounds it
// onto the grid, a whole number of steps, so Right then Left comes back to the very value.
// Positions: the stock slider moves over whole positions, enough of them that every value a step
// can reach is a position of its own (at least four per step), with the ends writing exactly the
// bounds; a range whose bounds are not finite or are inverted has one position and writes
// nothing. Pure.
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

// The grid point a value rounds to (halves away from zero, as the readouts round), and the value
// of a grid point.
double gridIndex(double value, double step);
double gridValue(double index, double step);
// The value `steps` grid steps from the grid point `value` rounds to (up for a positive count),
// held inside the range; none when that does not move the value the key's way (at an end, or
// beyond it already). A step that does not snap, or a count of 0, gives none.
std::optional<double> keyed(double value, double step, int steps, double lower, double upper);

// A step that snaps: present and above 0.
bool snaps(std::optional<double> step);

int positions(double lower, double upper, std::optional<double> step);
int position(double value, double lower, double upper, int positions);
std::optional<double> value(int position, double lower, double upper, int positions);
// The positions one step spans, at least 1 (keys move at least a step, so they never snap back).
int positionsPerStep(double step, double lower, double upper, int positions);

}
