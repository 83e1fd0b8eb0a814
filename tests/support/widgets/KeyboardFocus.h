// Keyboard focus in widget tests: the window shown and active, then the keyboard in one widget.
#pragma once

#include <QTest>
#include <QWidget>

// Whether `target` (in `window`) ends up with the keyboard.
inline bool giveKeyboardFocus(QWidget& window, QWidget* target)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    target->setFocus(Qt::TabFocusReason);
    return target->hasFocus();
}
