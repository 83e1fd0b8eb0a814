/*
 * Turns the state of the model's queue into plain rows that a view can compare and draw without
 * asking the model again.
 */
#include "BrevixUI/TopBar/FilterChoices.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"

namespace FilterChoices {

QString Row::accessibleValue() const
{
    const QString number = QString::number(count);
    return chosen ? number + QStringLiteral(", showing") : number;
}

QString label(AppModelTypes::SearchFilter filter)
{
    switch (filter) {
    case AppModelTypes::SearchFilter::all:
        return QStringLiteral("All pictures");
    case AppModelTypes::SearchFilter::needsAttention:
        return QStringLiteral("Needs attention");
    case AppModelTypes::SearchFilter::kept:
        return QStringLiteral("Kept as they are");
    case AppModelTypes::SearchFilter::compressed:
        return QStringLiteral("Compressed");
    }
    // Reached only by a value outside the cases above; with no default there, a compiler can warn
    // when a new filter has no label.
    return {};
}

QList<Row> rows(const AppModel& model)
{
    QList<Row> list;
    // The popover matches these rows to its buttons by position, so both must follow
    // allSearchFilters().
    for (AppModelTypes::SearchFilter filter : AppModelQueue::allSearchFilters())
        list.append({filter, label(filter), int(model.queue().items(filter).size()),
                     filter == model.queue().searchFilter()});
    return list;
}

}
