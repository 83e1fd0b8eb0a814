#pragma once
// Undo, Redo, Paste and Select All go first to the focused editable text widget (the desktop has
// no responder chain; the focused field stands in for it), and otherwise to the app model, which
// takes them while it is not editing a watermark and no other window is active: an active window
// must be a main window (its object name begins with "main"); one without a name takes nothing.
// Main thread.

#include <QString>

class AppModel;
class QWidget;

enum class EditCommand { undo, redo, paste, selectAll };

namespace EditForwarding {

// The text widget (line edit, text edit, plain text edit) that takes editing commands now: the
// focused editable one, or the field inside a focused spin box or editable combo box.
QWidget* focusedText();
// The model that takes the command when no text widget does; none as described above.
AppModel* target(AppModel* model);

// Runs the command on the focused text widget, else on the target model; else nothing.
// Undo and Redo run on the model only when it can undo or redo.
void perform(EditCommand command, AppModel* model);

// The menu item as it reads and whether it can be chosen now: the model's "Undo Format" (or
// "Undo") with something to undo, Paste with a target, Select All with a target whose batch
// holds pictures; a focused text widget validates them for itself.
struct ItemState
{
    QString title;
    bool enabled = false;
};
ItemState validate(EditCommand command, AppModel* model);

}
