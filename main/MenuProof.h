// "--dump-menu": the application's menus as text, one line per menu title and item, so that a
// reviewer or a script checks the menus without looking at a screen:
//
//   File
//     Save All  [Ctrl+S]  (disabled)
//     ---
//     Sort By
//       Order Added
//
// Items are indented by two spaces and a submenu's by two more; "---" is a separator, and a
// menu's trailing separators are dropped. Hidden items are left out (hiding is how an item is
// absent here), and so are the entries of a window list: items whose data() is a window (a
// QWindow, or a QWidget for which isWindow() holds).
#pragma once

#include <QKeySequence>
#include <QStringList>
#include <QTextStream>

class QMenu;
class QMenuBar;

namespace MenuProof {

// The shortcut as printed between the brackets: "Ctrl+", "Shift+", "Alt+" in that order (Meta is
// not shown), then the key: an arrow, "⌫" (Backspace and Delete), "↩" (Return and Enter), "⇥"
// (Tab), or else the key's name in upper case. Only the first chord counts; empty without one.
QString keyText(const QKeySequence& shortcut);

// The lines of one menu's items; none for no menu.
QStringList lines(const QMenu* menu);

// Every top-level title, each followed by the lines of its menu.
QStringList printout(const QMenuBar& bar);

// Writes the printout of `bar` to `out` and answers 0, or "no main menu" and 1 without a bar.
int print(const QMenuBar* bar, QTextStream& out);

// The process mode: builds the application's menus offscreen on a throw-away preferences and
// crash-reports folder, prints them on the event loop's first turn and answers 0, or prints
// "no main menu" and answers 1.
int dump(int argc, char** argv);

}
