// One child widget in a named place of its owner (a stage's content, a notice): putting another
// there deletes the one before, adopts the new one and shows it. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

namespace ChildSlot {

// False, and nothing done, when `widget` already fills the slot.
inline bool replace(QPointer<QWidget>& slot, QWidget* widget, QWidget* owner)
{
    if (slot == widget)
        return false;
    delete slot;
    slot = widget;
    if (widget) {
        widget->setParent(owner);
        widget->show();
    }
    return true;
}

}
