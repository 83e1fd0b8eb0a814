// The one-line fields of the rail keep one line: a paste with line breaks or tabs, or any other
// control character, loses those characters, and the field shows and reports what is left.
// Pure, apart from keep(), which edits a line edit in place on the main thread.
#pragma once

#include <QString>

class QLineEdit;

namespace OneLineText {

// What becomes of a line break (CR, LF, CR LF, NEL, the Unicode line and paragraph separators)
// and a tab: dropped like every other control character, or one space each, so that words a paste
// brought from several lines stay apart.
enum class Breaks { drop, space };

// `text` without its control characters (line breaks, tabs, the other C0 and C1 characters, the
// Unicode line and paragraph separators).
QString withoutControls(const QString& text, Breaks breaks = Breaks::drop);

// Drops the control characters the user's last edit put into `field`, keeping the cursor where
// the user left it; says whether it changed anything. Writing the text does not emit textEdited.
bool keep(QLineEdit* field, Breaks breaks = Breaks::drop);

}
