// A scroll area that brings the control the keyboard moves to wholly into view: when Tab or
// Backtab gives the keyboard to a control inside the area's content (from outside the area as
// well as from within it), the content scrolls as little as shows the whole control with some
// room around it, or the control's top when it is taller than the view. Qt's own scroll follows
// only Tabs made inside the area, and for a text field only its caret. Main thread.
#pragma once

class QScrollArea;
class QRect;

namespace FocusScroll {

// The room kept around the control, where the view has it.
inline constexpr int margin = 48;

// The scroll position that shows `control` (in the content's coordinates) wholly in a view
// `viewHeight` high now at `position`, within 0 ... `maximum`.
int positionShowing(const QRect& control, int viewHeight, int position, int maximum);

// Follows the keyboard in `area` for as long as the area lives.
void follow(QScrollArea* area);

}
