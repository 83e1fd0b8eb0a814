// The one echo a field of the editor gets while the user types in it: when the model refuses or
// shortens what was typed (a label too long for the code, a fifth initial), the kept value goes
// back into the field at once, so field and mark agree; the cursor stays where the typing left
// it, less what was not taken.
#pragma once

#include <QString>

class QLineEdit;

namespace FieldPutBack {

// Shows `kept` in `field` when it differs from `typed` (what the field held after the edit);
// says whether it wrote. Writing emits no textEdited, so no edit follows from it.
bool ifRefused(QLineEdit* field, const QString& typed, const QString& kept);

}
