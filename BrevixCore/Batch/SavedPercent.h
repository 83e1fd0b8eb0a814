#pragma once

// The whole per cent saved when `original` bytes became `result` bytes: 100 − result ÷ original
// × 100, halves rounded away from zero, negative when the file grew; none for an original below
// 1 byte.

#include "BrevixCore/Settings/Rounding.h"

#include <QtGlobal>

#include <optional>

inline std::optional<int> percentSaved(qint64 original, qint64 result)
{
    if (original < 1)
        return std::nullopt;
    return roundedInt(100.0 - double(result) / double(original) * 100.0);
}
