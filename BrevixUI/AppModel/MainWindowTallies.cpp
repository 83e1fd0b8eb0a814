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
    bool anyCounted = false;
    for (const BatchItem& item : items) {
        if (isDeadFailure(item))
            continue;
        if (!isMeasured(item))
            return false;
        anyCounted = true;
    }
    return anyCounted;
}
