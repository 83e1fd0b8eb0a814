// A heading inside a menu ("Your watermarks", "Web"): an entry that cannot be chosen, drawn flat
// in the menu's quiet ink and semibold by the application's style (MenuMarks), not as a dimmed,
// embossed command. The keyboard passes over it as over any disabled entry.
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace MenuHeading {

// Appends a heading reading `text` to `menu`.
QAction* add(QMenu& menu, const QString& text);
// Whether `action` is such a heading.
bool is(const QAction* action);

}
