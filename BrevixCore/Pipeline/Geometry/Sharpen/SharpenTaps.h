#pragma once
// The sharpen's blur taps: a Gaussian whose standard deviation is the radius, out to three of them
// on either side (one at least), its weights summing to 1. Every form of the row loops reads them.

#include <vector>

namespace Sharpen {

// 2 * r + 1 weights, the middle one for the pixel itself.
std::vector<float> gaussian(double sigma);

}
