// A name the user typed, as a menu entry shows it. A menu reads "&" as the mark of a mnemonic and
// a tab as the start of a shortcut, and a line break would make the entry two lines tall; a very
// long name would stretch the menu across the screen. So the entry is the name on one line, cut
// on the right at 320 px in the menu's own font (more as a larger text size grows that font from
// its 13 px), with its ampersands shown as typed.
#pragma once

#include <QString>

class QMenu;

namespace MenuEntryText {

inline constexpr int widest = 320; // at a 13 px menu font
// The cut for `menu`: 320 px, grown with its font past 13 px.
int widestIn(const QMenu& menu);

// Line breaks of every kind and tabs become spaces; nothing else changes.
QString oneLine(const QString& name);
// The entry's text for `menu`: one line, elided past widestIn(menu) pixels, "&" doubled.
QString forMenu(const QString& name, const QMenu& menu);

}
