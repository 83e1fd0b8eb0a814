#include "BrevixUI/AppModel/MainWindowTallies.h"

#include <algorithm>

bool MainWindowTallies::isDeadFailure(const BatchItem& item)
{
    return item.status.is(ItemStatus::Kind::failed) && !item.compressedBytes;
}

bool MainWindowTallies::isMeasured(const BatchItem& item)
{
    return item.status.isReadyOrSaved() && item.resultBytes().has_value();
}

bool MainWindowTallies::countMatching(const QList<BatchItem>& items)
{
    // From the end: a running batch's pictures still to come lie there, so that the answer for
    // each of its snapshots is found at once rather than after every picture done so far.
    bool anyCounted = false;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const BatchItem& item = *it;
        if (isDeadFailure(item))
            continue;
        if (!isMeasured(item))
            return false;
        anyCounted = true;
    }
    return anyCounted;
}
