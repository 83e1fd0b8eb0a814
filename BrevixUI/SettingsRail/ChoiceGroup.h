// What a painted choice control (segments, pills) tells assistive technology: one group named by
// its label holding a button per choice, each named by its word, the current one selected. The
// control paints its choices itself, so the buttons are virtual children made here.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class ChoiceGroup {
public:
    virtual ~ChoiceGroup() = default;

    virtual QString groupLabel() const = 0;
    virtual int choiceCount() const = 0;
    virtual QString choiceName(int index) const = 0;
    virtual bool choiceSelected(int index) const = 0;
    // In the control's own coordinates.
    virtual QRect choiceRect(int index) const = 0;
    // The choice the keyboard is on while the control has focus; -1 for none.
    virtual int focusedChoice() const = 0;
    // What a click on the choice does.
    virtual void pressChoice(int index) = 0;
    // More named actions of a choice than pressing it, and doing one.
    virtual QStringList choiceActions(int) const { return {}; }
    virtual void doChoiceAction(int, const QString&) {}
};

namespace ChoiceGroupAccessible {

// Registers the group's interface for objects of class `className`, which must also be a
// ChoiceGroup. Main thread.
void add(const char* className);

}
