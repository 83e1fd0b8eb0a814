/*
 * Walks a list of rows in one of two ways: addTo makes a QMenu's actions of them, outline makes
 * lines of text. Both keep the order of the rows and call themselves for a submenu, so menus may
 * nest to whatever depth the rows do.
 */
#include "BrevixUI/ShortFileMenu/MenuPlan.h"

#include <QMenu>

namespace MenuPlan {

void addTo(QMenu& menu, const QList<MenuRow>& rows)
{
    for (const MenuRow& row : rows) {
        switch (row.kind) {
        case MenuRow::Kind::divider:
            menu.addSeparator();
            break;
        case MenuRow::Kind::submenu: {
            QMenu* sub = menu.addMenu(row.title);
            sub->setEnabled(row.enabled);
            addTo(*sub, row.submenu);
            break;
        }
        case MenuRow::Kind::entry: {
            QAction* action = menu.addAction(row.title);
            action->setEnabled(row.enabled);
            action->setCheckable(row.checkable);
            action->setChecked(row.checked);
            // An empty std::function throws when called, so such an entry gets no connection. The
            // lambda holds a copy of the action because the rows may be gone by the time the user
            // clicks.
            if (row.action)
                QObject::connect(action, &QAction::triggered, &menu, [run = row.action] { run(); });
            break;
        }
        }
    }
}

QStringList outline(const QList<MenuRow>& rows)
{
    QStringList lines;
    for (const MenuRow& row : rows) {
        if (row.kind == MenuRow::Kind::divider) {
            lines << QStringLiteral("-");
            continue;
        }
        lines << row.title;
        // Each level puts two more spaces before the lines of the level below, so a title two
        // submenus deep ends up with four.
        if (row.kind == MenuRow::Kind::submenu)
            for (const QString& line : outline(row.submenu))
                lines << QStringLiteral("  ") + line;
    }
    return lines;
}

}
