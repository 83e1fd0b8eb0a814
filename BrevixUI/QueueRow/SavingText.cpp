#include "BrevixUI/QueueRow/SavingText.h"

#include <cmath>

std::optional<int> savedPercent(qint64 originalBytes, std::optional<qint64> compressedBytes)
{
    if (!compressedBytes || originalBytes <= 0)
        return std::nullopt;
    const double kept = double(*compressedBytes) / double(originalBytes);
    if (!(kept < 1))
        return std::nullopt;
    // std::round takes halves away from zero.
    return int(std::round((1 - kept) * 100));
}

QString savedCellText(qint64 originalBytes, std::optional<qint64> compressedBytes)
{
    const std::optional<int> percent = savedPercent(originalBytes, compressedBytes);
    return percent ? signedPercent(*percent) : missingValue();
}

QString outputPercentText(std::optional<int> percent)
{
    if (!percent)
        return {};
    if (*percent == 0)
        return QStringLiteral("0%");
    return signedPercent(*percent);
}
