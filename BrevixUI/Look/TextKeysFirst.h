// Editing keys in a text field win over menu shortcuts that use the same keys: Backspace,
// Delete and the arrows with Ctrl or Alt (Shift does not matter, Meta excludes) go to a focused,
// editable text widget before any shortcut sees them, so Ctrl+Left moves a word in a field even
// while a menu command is bound to Ctrl+Left. A lone Alt press in such a field stays the field's:
// the menu bar does not take the keyboard at its release (the titles' Alt letters and F10 still
// open the menus). Every other key passes on unchanged.
#pragma once

class QKeyEvent;
class QWidget;

namespace TextKeysFirst {

// Once per process; later calls do nothing. Main thread.
void install();

// The key and modifiers the rule is about.
bool qualifies(const QKeyEvent& event);
// The Alt key pressed alone.
bool isLoneAlt(const QKeyEvent& event);
// A line edit, text edit, plain text edit, spin box or editable combo box that is not read-only.
bool isEditableText(const QWidget* widget);

}
