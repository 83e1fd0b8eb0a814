// A context menu as a plain list of rows, made afresh each time the menu opens from what is true
// at that moment, so it can be read and tested without any menu; `MenuPlan::addTo` is the thin
// step that turns the rows into a QMenu's actions. Main thread.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QMenu;

struct MenuRow
{
    enum class Kind { entry, divider, submenu };

    Kind kind = Kind::entry;
    QString title;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QList<MenuRow> submenu;        // the rows of a submenu
    std::function<void()> action;  // an entry's; none does nothing

    static MenuRow divider() { return MenuRow{Kind::divider, {}, true, false, false, {}, {}}; }
    static MenuRow entry(QString title, std::function<void()> action, bool enabled = true)
    {
        return MenuRow{Kind::entry, std::move(title), enabled, false, false, {}, std::move(action)};
    }
    // An entry with a check mark while `on`.
    static MenuRow choice(QString title, bool on, std::function<void()> action)
    {
        return MenuRow{Kind::entry, std::move(title), true, true, on, {}, std::move(action)};
    }
    static MenuRow menu(QString title, QList<MenuRow> rows, bool enabled = true)
    {
        return MenuRow{Kind::submenu, std::move(title), enabled, false, false, std::move(rows), {}};
    }
};

namespace MenuPlan {

// Appends the rows to `menu`: separators, actions that run the rows' actions when triggered, and
// submenus owned by `menu`.
void addTo(QMenu& menu, const QList<MenuRow>& rows);

// The titles of the rows, a divider as "-" and a submenu as its title followed by its own
// titles indented by two spaces: a short picture of a menu for tests and logs.
QStringList outline(const QList<MenuRow>& rows);

}
