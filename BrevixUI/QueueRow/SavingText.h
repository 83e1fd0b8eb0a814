// The saving texts of the queue: a saving is "−" (U+2212) before its whole per cent, growth "+",
// and a missing value the ASCII "-". Per cents come from byte counts in double precision,
// rounded to the nearest whole number with halves away from zero.
#pragma once

#include "BrevixUI/AppModel/SignedPercent.h"

#include <QString>

#include <optional>

// The whole per cent saved when the result is smaller than the original (a saving under half a
// per cent gives 0); none when there is no result, no original or no saving.
std::optional<int> savedPercent(qint64 originalBytes, std::optional<qint64> compressedBytes);

// A saving or a growth as signed text ("−37%", "+225%"); none for neither.
std::optional<QString> changeText(qint64 originalBytes, std::optional<qint64> compressedBytes);

// The Saved cell of a row: changeText, else "-".
QString savedCellText(qint64 originalBytes, std::optional<qint64> compressedBytes);

// An output line's per cent: empty while unknown, "−12%" for a saving, "0%" for none and "+5%"
// for growth.
QString outputPercentText(std::optional<int> percent);

// The ASCII hyphen that stands for a missing value.
inline QString missingValue() { return QStringLiteral("-"); }
