// The status filter's choices as the filter popover lists them: each case of the app model's
// filter with its label, how many pictures of the batch it admits (whatever is typed in the
// search field) and whether it is the one in effect. Pure; main thread (it reads the model).
#pragma once

#include "BrevixUI/AppModel/AppModelTypes.h"

#include <QList>
#include <QString>

class AppModel;

namespace FilterChoices {

struct Row
{
    AppModelTypes::SearchFilter filter = AppModelTypes::SearchFilter::all;
    QString label;
    int count = 0;
    bool chosen = false;

    // Spoken after the label: "12", or "12, showing" for the choice in effect.
    QString accessibleValue() const;

    bool operator==(const Row&) const = default;
};

// "All pictures", "Needs attention", "Kept as they are", "Compressed".
QString label(AppModelTypes::SearchFilter filter);

// One row per case, in the filter's own order.
QList<Row> rows(const AppModel& model);

}
