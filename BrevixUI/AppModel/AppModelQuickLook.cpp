// Quick Look as the menus reach it, in its simplest form until the preview window lands: which
// pictures it would show, and the toggle that shows none yet.

#include "BrevixUI/AppModel/AppModel.h"

QList<BatchItem> AppModel::quickLookItems() const
{
    MainThread::require("AppModel::quickLookItems");
    if (QList<BatchItem> selected = selectedItems(); !selected.isEmpty())
        return selected;
    for (const std::optional<int>& id : {m_croppingItemID, m_previewItemID, m_keyboardPictureID}) {
        if (!id)
            continue;
        if (std::optional<BatchItem> picture = item(*id))
            return {*picture};
    }
    return {};
}

bool AppModel::toggleQuickLook()
{
    MainThread::require("AppModel::toggleQuickLook");
    return false; // no preview window yet
}
