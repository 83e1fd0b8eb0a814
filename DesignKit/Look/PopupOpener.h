// A popup that a click outside closes: when that click lands on the control that opened the
// popup, it closes the popup and goes no further. Replayed to the control, it would open the
// popup again at once, so a second click on the opener could never close it. Main thread.
#pragma once

class QMouseEvent;
class QWidget;

namespace PopupOpener {

// Call from the popup's mousePressEvent, before passing the event on; `opener` may be none.
void keepClosingClick(QWidget* popup, const QMouseEvent* event, const QWidget* opener);

}
