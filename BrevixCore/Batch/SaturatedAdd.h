#pragma once

// Byte sums over a batch or a history: a sum beyond 64 bits stops at the largest (or smallest)
// count instead of wrapping, so a damaged size can never turn a total negative.

#include <QtGlobal>

#include <limits>

inline qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}
