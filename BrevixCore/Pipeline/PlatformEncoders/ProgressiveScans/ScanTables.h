#pragma once
// The scans writer's fixed tables and limits: the zigzag order, and the limits libjpeg's own
// writer keeps to (which the files must match byte for byte).

#include <array>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ProgressiveScans {

// Zigzag position to natural position, padded past the end (as libjpeg pads its own) so that a
// band's last vector may read whole lanes from inside the block.
constexpr std::array<int, 64 + 8> kNaturalOrder { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26,
    33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58,
    59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63 };

// The library's limits: an EOB run is written out when it reaches 0x7FFF blocks (its count must
// fit the longest run symbol), and in refinement scans also when the correction bits held for it
// could overflow its 1000-bit buffer during the next block.
constexpr unsigned kLongestEobRun = 0x7FFF;
constexpr unsigned kCorrectionBits = 1000;
constexpr unsigned kMostHeldBits = kCorrectionBits - 64 + 1;
constexpr int kLongestDcBits = 11; // a difference of two 10-bit DC values (plus the sign)
constexpr int kLongestAcBits = 10;
constexpr int kRowsBetweenQuestions = 16;
// One block's entries at most: symbols, zero runs, and every correction bit held.
constexpr std::size_t kBlockMost = 64 + 4 + 1 + 64 + 4 + kCorrectionBits / 16 + 2;
// A scan's bytes are handed on once this many are waiting (and the headers before them).
constexpr std::size_t kBytesHandedOn = std::size_t(1) << 20;

// Zigzag position to natural position as 16-bit lanes, padded to 128 so that the wide form's two
// 32-lane index vectors can start at any band start.
constexpr std::array<std::int16_t, 128> kNaturalOrder16 = [] {
    std::array<std::int16_t, 128> order {};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = std::int16_t(kNaturalOrder[std::min<std::size_t>(i, 63)]);
    return order;
}();

inline int bitLength(unsigned v)
{
    return v ? 32 - std::countl_zero(v) : 0;
}

}
