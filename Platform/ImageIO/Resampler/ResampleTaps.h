#pragma once
// The resampler's taps: which source pixels (or rows) each output pixel (or row) weighs, and by how
// much. Lanczos-3, widened by the reduction factor so that a downscale averages every source pixel
// it covers; each output's weights sum to 1. Every form of the row loops reads the same taps.

#include <cstddef>
#include <vector>

namespace Resampler {

struct Taps {
    std::vector<int> first;     // first source index per output index
    std::vector<int> count;     // taps per output index
    std::vector<float> weights; // count[i] weights per output index, at offset[i]
    std::vector<size_t> offset;
};

// The taps of a resize of inSize source pixels to outSize.
Taps makeTaps(int inSize, int outSize);

// The taps of a group of neighbouring output pixels side by side, for filtering them in one vector:
// pairs (output pixels 2i and 2i + 1) on 256-bit vectors, fours on 512-bit ones. Step k of group i
// multiplies the floats from source pixel base + k on (that pixel and the next ones) by the first
// output pixel's weight for source pixel base + k, the second's for base + k + 1, and so on, or 0
// where that source pixel is not among the output pixel's taps: each lane adds its own pixel's taps
// in their order, with zeros before and after. Those add nothing: a sum starts at +0, and adding a
// zero of either sign to a sum that is not -0 leaves it as it was; such a sum never becomes -0,
// which would take two -0 terms. The steps reach at most pixels - 1 pixels before the row and
// `count` + pixels - 2 past it, where the row is padded with zeros.
struct GroupedTaps {
    int pixels = 0;             // output pixels per group
    int count = 0;              // steps of every group
    std::vector<int> base;      // per group: the source pixel of its first step (from 1 - pixels on)
    std::vector<float> weights; // pixels * count per group: the pixels' weights, step by step
};

// Groups of 2 (the 256-bit form's) or 4 (the 512-bit form's); a constant for the compiler, which
// then divides by it in shifts.
template <int pixels>
GroupedTaps groupTaps(const Taps& taps);

// The taps across, as they are and in the groups of the vector forms (fours only where they run).
struct Across {
    Taps taps;
    GroupedTaps pairs;
    GroupedTaps fours;
};

}
