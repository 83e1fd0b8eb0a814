#pragma once
// The picture the size caption is shown with: a PNG of 4,820,000 bytes made a JPEG of 1,110,000.

#include "BrevixCore/Batch/BatchItem.h"

inline BatchItem pngShrunkToJpeg()
{
    BatchItem item;
    item.sourceFormat = QStringLiteral("PNG");
    item.fileName = QStringLiteral("harbour-at-dusk.png");
    item.originalBytes = 4'820'000;
    item.compressedBytes = 1'110'000;
    item.status = ItemStatus::ready();
    return item;
}
