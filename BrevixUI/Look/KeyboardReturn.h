// Where the keys go back to when something took them away for a while. One rule for every window
// of the application, so that no opener has to mend its own return:
//  - a panel, alert or sheet that a control opened closes (the window has its activation back),
//    or a pop-over closes: the keys go back to the control that had them;
//  - that control has gone meanwhile (rebuilt by a plan update, replaced by the control that
//    takes turns with it): the keys go to the control that now stands in its place, as soon as it
//    is on screen. A control's place is its object name (a control rebuilt keeps its name), or the
//    place it was given here ("Choose a picture…" and the "Change…" that replaces it share one);
//  - what a control opened may end with a control of its own to take the keys (the new watch
//    folder's row after "Add a folder…"): handOn() names it.
// Qt alone would give the keys to the window's first Tab stop when the control has gone, or to
// the next stop after it, whatever stands in its place. The wait for a stand-in ends with the
// user's next key or click: from then on, where the keys are is the user's. A window with a rule
// of its own for its activation (the main window's KeyboardHome) asks returning() and decides.
// Main thread, with a QApplication.
#pragma once

#include <QString>

class QWidget;

namespace KeyboardReturn {

// Follows the application's windows from now on. Once per process; later calls do nothing.
void install();

// The place `control` stands in: the one given, else its object name (empty: none, no other
// control stands in for it).
void setPlace(QWidget* control, const QString& place);
QString place(const QWidget* control);

// `to` (its first Tab stop when it takes no keys itself) takes over the keys when the control in
// the place `fromPlace` of `window` has them, or had them when the window lost them, or went with
// them: at once when it is on screen, else as soon as it shows. Otherwise nothing happens: the
// keys were elsewhere (the opener was clicked, and a click gives a button no keys).
void handOn(QWidget* window, const QString& fromPlace, QWidget* to);
// The same from the control `from` itself.
void handOn(const QWidget* from, QWidget* to);

// Where the keys of `window` go now that it is active again: the control they were handed on to,
// else the one that had them as the window lost them (the window itself when no control had
// them) while it is still on screen, else the control that stands in its place; none when none
// of them is there (yet).
QWidget* returning(QWidget* window);
// Gives the keys to what returning() names, as this rule does; false when it names nothing.
bool giveBack(QWidget* window);

// The window that `inside` sits in (now or later) decides itself where its keys go as it is
// active again (it asks returning()); the rest of the rule (a stand-in after a control went, what
// was handed on) still holds there.
void decidesItsOwnActivation(QWidget* inside);

}
