/*
 * Takes a picture's stored facts and turns them into its upright size, passing on none if either
 * step fails.
 */
#include "BrevixCore/Settings/PictureSize.h"

#include <limits>

std::optional<QSize> PictureSize::read(const QString& path)
{
    const std::optional<StoredFacts> facts = readStoredFacts(path);
    if (!facts)
        return std::nullopt;
    return upright(*facts);
}

std::optional<QSize> PictureSize::upright(const StoredFacts& facts)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    if (!facts.pixelWidth || !facts.pixelHeight)
        return std::nullopt;
    const qint64 width = *facts.pixelWidth, height = *facts.pixelHeight;
    // Checked in 64 bits before the casts below, which could otherwise cut an oversized side down
    // to a wrong int.
    if (width <= 0 || height <= 0 || width > largest || height > largest)
        return std::nullopt;
    // Stored 4000 × 3000 with orientation 6 gives 3000 × 4000; an absent orientation means no
    // turn.
    const bool turnsByAQuarter = facts.orientation && *facts.orientation >= 5 && *facts.orientation <= 8;
    if (turnsByAQuarter)
        return QSize(int(height), int(width));
    return QSize(int(width), int(height));
}
