// The sheet's tiles to assistive technology: their names and hints, and the selection changes told.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include <QAccessible>

void ContactSheetView::tellTilesSelected(const Stage::ContactSheetPlan& before)
{
    // Whether a tile is selected depends on these two alone: with both as they were (every
    // snapshot of a running batch), no tile's changed and none is looked at.
    if (before.isSelecting == m_plan.isSelecting && before.ticked == m_plan.ticked)
        return;
    const auto selected = [](const Stage::ContactSheetPlan& plan, int id) {
        return plan.isSelecting && plan.ticked.contains(id);
    };
    QAccessible::State changed;
    changed.selected = true;
    for (int i = 0; i < m_plan.items.size(); ++i) {
        const int id = m_plan.items.at(i).id;
        if (selected(before, id) == selected(m_plan, id))
            continue;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
}

QString ContactSheetView::tileName(int index) const
{
    return SheetTile::spokenLabel(m_plan.items.at(index));
}

QString ContactSheetView::tileHint(int index) const
{
    return SheetTile::accessibleHint(m_plan.isSelecting, m_plan.ticked.contains(tileID(index)));
}
