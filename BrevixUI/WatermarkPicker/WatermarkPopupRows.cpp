/*
 * Builds the chooser's rows in display order as plain values, from its arguments alone.
 */
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

namespace WatermarkPopup {

QList<WatermarkMenuRow> rows(const QList<SavedWatermark>& library, const std::optional<QUuid>& picked, bool hasMark)
{
    // Only hasMark decides this row, so a mark whose id is not in the library leaves no row
    // picked.
    QList<WatermarkMenuRow> rows{WatermarkMenuRow::none(!hasMark)};
    if (!library.isEmpty()) {
        rows.append(WatermarkMenuRow::separator());
        rows.append(WatermarkMenuRow::heading(QStringLiteral("Your watermarks")));
        for (const SavedWatermark& row : library)
            rows.append(WatermarkMenuRow::mark(row.id, row.name, picked && *picked == row.id));
    }
    rows.append(WatermarkMenuRow::separator());
    rows.append(WatermarkMenuRow::newMark());
    return rows;
}

}
