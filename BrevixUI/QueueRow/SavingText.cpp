/*
 * Turns a pair of byte counts into the text of a saving or a growth. A saving is tried first and
 * growth only when there is none, so one pair never reads as both, and the cell falls back to the
 * missing mark last. Output lines arrive with their per cent already worked out and only need its
 * sign.
 */
#include "BrevixUI/QueueRow/SavingText.h"

#include "BrevixCore/Batch/SavedPercent.h"

#include <cmath>

std::optional<int> savedPercent(qint64 originalBytes, std::optional<qint64> compressedBytes)
{
    if (!compressedBytes || originalBytes <= 0)
        return std::nullopt;
    const double kept = double(*compressedBytes) / double(originalBytes);
    // Equal sizes give 1 and so no saving; 630 of 1000 bytes gives 0.63, which is a saving of 37.
    if (!(kept < 1))
        return std::nullopt;
    // std::round takes halves away from zero.
    return int(std::round((1 - kept) * 100));
}

std::optional<QString> changeText(qint64 originalBytes, std::optional<qint64> compressedBytes)
{
    if (const std::optional<int> saved = savedPercent(originalBytes, compressedBytes))
        return signedPercent(*saved);
    // Growth is written as growth, "+0%" included: a grown file never reads as a saving.
    if (const std::optional<int> grown = compressedBytes ? percentGrown(originalBytes, *compressedBytes) : std::nullopt)
        return grownText(*grown);
    return std::nullopt;
}

QString savedCellText(qint64 originalBytes, std::optional<qint64> compressedBytes)
{
    return changeText(originalBytes, compressedBytes).value_or(missingValue());
}

QString outputPercentText(std::optional<int> percent)
{
    if (!percent)
        return {};
    if (*percent == 0)
        return QStringLiteral("0%");
    return signedPercent(*percent);
}
