/*
 * Builds the rows afresh from the fields on each call, and addTo passes them straight on to
 * MenuPlan.
 */
#include "BrevixUI/ShortFileMenu/ShortFileMenu.h"

#include "Platform/Desktop/FileReveal.h"

QList<MenuRow> ShortFileMenu::rows() const
{
    QList<MenuRow> rows;
    if (path) {
        // The entry keeps its own copy of the path but only a pointer to the revealer, which must
        // outlive the menu.
        rows << MenuRow::entry(QStringLiteral("Show in File Manager"), [path = *path, revealer = revealer] {
            if (revealer)
                revealer->reveal({path});
        });
        rows << MenuRow::divider();
    }
    rows << MenuRow::entry(removeTitle, onRemove);
    return rows;
}

void ShortFileMenu::addTo(QMenu& menu) const
{
    MenuPlan::addTo(menu, rows());
}
