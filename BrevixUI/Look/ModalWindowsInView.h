// A modal window of the application (an alert, a question, a file panel) is never left hidden
// while it blocks the windows behind it: minimised by the window manager, by its own title bar's
// button or with the window it belongs to, it is restored and raised at once. Minimised, it
// would leave the application unusable with nothing on screen that says why, since a click on a
// blocked window does not bring it back and not every desktop has a task bar to find it in.
//
// Window managers differ in what else they do: openbox minimises a dialog together with the
// window it is transient for, and restores both when either comes back, so there the blocked
// window returns with its question. A window that blocks nothing (the update windows) may be
// minimised as any other.
#pragma once

#include <Qt>

class QWidget;

namespace ModalWindowsInView {

// Whether a window in this state has to be brought back: shown, modal and minimised.
bool needsRestoring(bool visible, Qt::WindowModality modality, Qt::WindowStates states);

// Watches the application's windows from now on. Once per process; later calls do nothing.
// Main thread, with a QApplication.
void install();

// Brings `window` back on screen when needsRestoring() holds for it, with the modal window in
// front (the one that answers first) raised and active.
void restore(QWidget& window);

}
