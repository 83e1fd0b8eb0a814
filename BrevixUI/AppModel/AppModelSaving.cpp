// The main button and the save flow: choosing what the button does, asking for a folder, refusing
// a watched one, asking the engine to save and turning its outcome into a notice or a trouble.

#include "BrevixUI/AppModel/AppModel.h"

QSet<int> AppModel::scopeIDs() const
{
    MainThread::require("AppModel::scopeIDs");
    QSet<int> ids;
    for (const BatchItem& item : selectedItems())
        ids.insert(item.id);
    return ids;
}

std::optional<QString> AppModel::pickDestination()
{
    MainThread::require("AppModel::pickDestination");
    return std::nullopt;
}
