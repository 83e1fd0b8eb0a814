// Quick Look: which pictures it shows and the toggle the Space key and the menu call. It always
// shows the original files, never a staged or saved result.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/QuickLookPanel.h"

QList<BatchItem> AppModel::quickLookItems() const
{
    MainThread::require("AppModel::quickLookItems");
    if (QList<BatchItem> selected = selecting().selectedItems(); !selected.isEmpty())
        return selected;
    for (const std::optional<int>& id : {m_croppingItemID, m_previewItemID, selecting().keyboardPictureID()}) {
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
    QList<QUrl> urls;
    for (const BatchItem& picture : quickLookItems())
        urls.append(QUrl::fromLocalFile(picture.sourceURL));
    if (urls.isEmpty())
        return false;
    if (m_services.quickLook)
        m_services.quickLook->toggle(urls);
    return true;
}
