// The rule every user notification passes (batch-finished or watch-folder) and the strict reading
// of Boolean preferences outside the view tree.
#pragma once

#include <QProcessEnvironment>
#include <QString>

class DefaultsStore;

namespace Notifier {

enum class Route { system, nowhere };

// The stored (or registered) value when it is a Boolean; the default for anything else, a text
// "true" included.
bool boolValue(const QString& key, bool defaultValue, const DefaultsStore& store);

// A test runner is present: one of the test-session variables is set (even empty), or our own test
// executables marked the process.
bool isUnderTests(const QProcessEnvironment& environment, bool markedByTestMain);
bool isUnderTests();

// "In another app" for the rule of notifying only when away: false unless a window of ours has
// the focus. None open (the main window closed, Tessary in the tray) counts as away: a window
// closed or minimised while it had the focus is left behind as the focus by some platforms.
bool windowOfOursHasFocus();

// The application may use the desktop's notifications at all: it has an identifier and its
// desktop entry is installed, so the desktop can attribute them.
bool canNotify();

}
