/*
 * Gives each tier its longest side, taken from the engine's thumbnailer, and its byte budget: 64
 * MiB or 160 MiB.
 */
#include "BrevixUI/Thumbnails/ThumbnailTier.h"

#include "BrevixCore/Engine/Thumbnailer.h"

int ThumbnailTiers::maxPixel(ThumbnailTier tier)
{
    return tier == ThumbnailTier::thumb ? Thumbnailer::thumbMaxPixel : Thumbnailer::previewMaxPixel;
}

qint64 ThumbnailTiers::budget(ThumbnailTier tier)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    return tier == ThumbnailTier::thumb ? 64 * mebibyte : 160 * mebibyte;
}
