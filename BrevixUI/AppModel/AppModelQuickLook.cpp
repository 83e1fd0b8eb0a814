// Quick Look: which pictures it shows and the toggle the Space key and the menu call. It always
// shows the original files, never a staged or saved result.

#include "BrevixUI/AppModel/AppModelQuickLook.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/QuickLookPanel.h"

QList<BatchItem> AppModelQuickLook::quickLookItems() const
{
    MainThread::require("AppModelQuickLook::quickLookItems");
    if (QList<BatchItem> selected = model().selecting().selectedItems(); !selected.isEmpty())
        return selected;
    for (const std::optional<int>& id : {model().croppingItemID(), model().previewItemID(), model().selecting().keyboardPictureID()}) {
        if (!id)
            continue;
        if (std::optional<BatchItem> picture = model().item(*id))
            return {*picture};
    }
    return {};
}

bool AppModelQuickLook::toggleQuickLook()
{
    MainThread::require("AppModelQuickLook::toggleQuickLook");
    QList<QUrl> urls;
    for (const BatchItem& picture : quickLookItems())
        urls.append(QUrl::fromLocalFile(picture.sourceURL));
    if (urls.isEmpty())
        return false;
    if (model().m_services.quickLook)
        model().m_services.quickLook->toggle(urls);
    return true;
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelQuickLook.cpp"
