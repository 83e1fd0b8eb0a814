/*
 * Rates one output's size against its picture's original through `percentSaved`.
 */
#include "BrevixCore/Batch/ItemOutput.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Batch/SavedPercent.h"

std::optional<int> ItemOutput::savedPercent(const BatchItem& item) const
{
    // Tested before `bytes`, so a kept original gives 0 even when its size is unset.
    if (alreadyOptimal)
        return percentSaved(item.originalBytes, item.originalBytes);
    if (!bytes)
        return std::nullopt;
    return percentSaved(item.originalBytes, *bytes);
}
