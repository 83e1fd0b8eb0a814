#pragma once

// Whole numbers shown from fractions and pixel sizes derived from doubles are rounded to the
// nearest integer with halves away from zero. A value that is not a number gives 0 and values
// beyond int's range saturate, so a stray NaN or infinity never reaches an undefined conversion.

#include <cmath>
#include <limits>

inline int roundedInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}
