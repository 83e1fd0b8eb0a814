// A field the user is typing in never gets its own text written back from the model: the echo
// would move the cursor, drop the selection and break undo. The view writes the model's value
// when the field is not being edited, and once more when it loses focus.
#pragma once

#include <QString>

class PlanRefresh;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace FieldEcho {

// Whether the field (or a part of it, as in an editable combo box) is its window's focus
// widget; true also while the window is in the background, where typing resumes.
bool isBeingEdited(const QWidget* field);

// Write the text unless the field is being edited or already shows it; says whether it wrote.
bool setText(QLineEdit* field, const QString& text);
bool setPlainText(QPlainTextEdit* field, const QString& text);

// Asks the view for a new plan when the field loses focus, so the model's value (which the
// field skipped while it was edited) is shown again.
void refreshOnFocusOut(QWidget* field, PlanRefresh* refresh);

// The same rule for any other field: `write` runs only when the field is not being edited.
template <typename Write>
bool writeUnlessEditing(QWidget* field, Write write)
{
    if (isBeingEdited(field))
        return false;
    write();
    return true;
}

}
