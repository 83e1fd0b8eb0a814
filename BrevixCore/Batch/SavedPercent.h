#pragma once

// The whole per cent saved when `original` bytes became `result` bytes: 100 − result ÷ original
// × 100, halves rounded away from zero, negative when the file grew; none for an original below
// 1 byte.

#include "BrevixCore/Settings/Rounding.h"

#include <QString>
#include <QtGlobal>

#include <optional>

inline std::optional<int> percentSaved(qint64 original, qint64 result)
{
    if (original < 1)
        return std::nullopt;
    return roundedInt(100.0 - double(result) / double(original) * 100.0);
}

// The whole per cent a result larger than its original grew by (under half a per cent gives 0,
// still growth); none when it did not grow or the original is below 1 byte.
inline std::optional<int> percentGrown(qint64 original, qint64 result)
{
    if (original < 1 || result <= original)
        return std::nullopt;
    return roundedInt(double(result) / double(original) * 100.0 - 100.0);
}

// A growth as the views write it: "+225%".
inline QString grownText(int percent)
{
    return QLatin1Char('+') + QString::number(percent) + QLatin1Char('%');
}
