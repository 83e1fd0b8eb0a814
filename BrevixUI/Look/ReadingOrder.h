// Tab and Backtab in reading order: a window whose regions come and go (a crop's bar in the
// deck, the rail's scope switch, the top strip's Clear) would otherwise walk its controls in the
// order they were made, each newcomer at the end of the chain. Here the order is the one the
// window shows: within a widget, the children its layout holds go in the layout's order (a grid
// by rows), then those it places itself, by rows from the top and each row from the left. The
// walk visits every Tab stop (shown, enabled, taking Tab focus, not standing in for another by a
// focus proxy) and wraps around at the ends. Main thread.
#pragma once

#include <QList>

class QWidget;

namespace ReadingOrder {

// The Tab stops inside `root`, in reading order.
QList<QWidget*> tabStops(QWidget* root);

// The stop after `from` (before it with `forward` false) inside `root`; `from` may be no stop
// itself (a widget that is hiding hands the keyboard on). None when `root` holds no stop.
QWidget* next(QWidget* root, const QWidget* from, bool forward);

// Gives the keyboard to the stop after the one that has it in `root` (before it with `forward`
// false), as Tab and Backtab do, for a window's focusNextPrevChild(). False, with nothing done,
// when `root` holds no stop.
bool moveFocus(QWidget* root, bool forward);

// Gives the keyboard to `window` itself, as a window opens or is brought back: no control has it,
// so none shows a ring and none is a Space away from acting (Qt's activation would hand it to the
// first stop, or back to the button last pressed), and the first Tab reaches the window's first
// stop, Backtab its last. Called before or after the window is shown; main thread.
void giveKeysToWindow(QWidget* window);

}
