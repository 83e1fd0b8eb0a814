#pragma once
// The app model's Quick Look area: which pictures the Quick Look panel shows and the toggle that
// hands them over (AppModelQuickLook.cpp). Reached through AppModel::quickLook().

#include "BrevixUI/AppModel/AppModelArea.h"

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>

class AppModelQuickLook final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // The pictures to show: the ticked ones the queue shows, in its order; else the open picture
    // (the cropping one, else the previewed one) while it is in the batch; else the picture under
    // the keyboard cursor while it is in the batch; else none.
    QList<BatchItem> quickLookItems() const;
    // Hands the originals of quickLookItems to the Quick Look panel; false, and the panel left
    // alone, when there are none. True for a non-empty list even without a panel.
    bool toggleQuickLook();

private:
    friend class AppModel;
};
