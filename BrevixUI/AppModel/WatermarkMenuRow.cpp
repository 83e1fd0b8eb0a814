/*
 * Lays the picker out from top to bottom, leaving the library section out when nothing is saved.
 */
#include "BrevixUI/AppModel/WatermarkMenuRow.h"

QList<WatermarkMenuRow> WatermarkPopup::rows(const QList<SavedWatermark>& saved, const std::optional<QUuid>& picked,
                                             bool hasMark)
{
    // A mark that matches no library id leaves all rows unpicked: `hasMark` clears None, and no id
    // compares equal.
    QList<WatermarkMenuRow> rows{WatermarkMenuRow::none(!hasMark)};
    if (!saved.isEmpty()) {
        rows.append(WatermarkMenuRow::separator());
        rows.append(WatermarkMenuRow::heading(QStringLiteral("Your watermarks")));
        for (const SavedWatermark& row : saved)
            rows.append(WatermarkMenuRow::mark(row.id, row.name, picked && *picked == row.id));
    }
    rows.append(WatermarkMenuRow::separator());
    rows.append(WatermarkMenuRow::newWatermark());
    return rows;
}
