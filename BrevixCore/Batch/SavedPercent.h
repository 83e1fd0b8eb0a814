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

// Whether results together came out larger than their originals: a total's words then tell the
// growth ("Larger in total", "13 MB larger") and never a saving. One rule for every total shown
// (the main window's summary, the History window's header), so that a batch's total reads the
// same wherever it is summed: equal sizes and a mix that shrank on the whole are not growth.
inline bool grewInTotal(qint64 original, qint64 result)
{
    return percentGrown(original, result).has_value();
}

// The figure of a total that grew: "+138%", or "0%" for a growth under one per cent, which no
// sign would tell truly. Empty when the total did not grow.
inline QString growthText(qint64 original, qint64 result)
{
    const std::optional<int> grown = percentGrown(original, result);
    if (!grown)
        return QString();
    return *grown >= 1 ? grownText(*grown) : QStringLiteral("0%");
}

// The words that head a total: "Larger in total" for a total that grew, else "Total saved".
inline QString totalHeading(bool grew)
{
    return grew ? QStringLiteral("Larger in total") : QStringLiteral("Total saved");
}
