// The long-edge slider's scale: positions 0 to 1 spread long edges from 640 to 8192 px evenly by
// ratio (each step multiplies rather than adds, so small sizes get as much travel as large ones),
// results on a 10 px grid, and the first thousandth of the track meaning no limit at all. A long
// edge the slider cannot reach (1 to 639 from a preset or a file) sits at 0; one above 8192 past 1,
// which the slider holds at its end. Pure.
#pragma once

#include <QString>

#include <optional>

namespace LongEdgeScale {

inline constexpr int low = 640;
inline constexpr int high = 8192;
inline constexpr int step = 10;
inline constexpr double deadZone = 0.001;

double position(int longEdge);
// 0 (no limit) within the dead zone, else 640 · 12.8^t on the 10 px grid, halves away from zero.
int longEdge(double position);
// The keys' ladder: no limit, then 640 px to the slider's far end, 8190 px, every 10 px. The long
// edge `steps` rungs away (up for a positive count); from a long edge between rungs (2048 px, 300
// px, 8192 px) the first step is to the rung beside it that way. None when that does not move it
// the key's way (at an end).
std::optional<int> keyed(int edge, int steps);
// "Original" for no limit, else "2560 px".
QString text(int longEdge);

}
