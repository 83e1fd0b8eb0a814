#pragma once
// The two sizes the cache holds pictures in, each with its own byte budget: small ones for grid
// tiles, the filmstrip and list rows, large ones for a tile drawn bigger than a thumb serves.

#include <QtGlobal>

enum class ThumbnailTier { thumb, preview };

namespace ThumbnailTiers {
// The longest side of a decoded picture, at most.
int maxPixel(ThumbnailTier tier);
// Bytes per row × height summed over the tier's held pictures, at most (except a tier's last
// picture, which stays however large).
qint64 budget(ThumbnailTier tier);
}
