// Keyboard focus in widget tests: the window shown and active, then the keyboard in one widget;
// a modal panel that takes the activation away for a while.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

// Whether `target` (in `window`) ends up with the keyboard.
inline bool giveKeyboardFocus(QWidget& window, QWidget* target)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    target->setFocus(Qt::TabFocusReason);
    return target->hasFocus();
}

// Another window takes the activation from `window` while `meanwhile` runs (a panel, modal over
// it, whose field takes the keys as it opens), then `window` has it back. Whether both
// activations happened.
inline bool awayBehindAPanel(QWidget& window, const std::function<void()>& meanwhile = {})
{
    QDialog panel;
    panel.setModal(true);
    auto* entry = new QLineEdit(&panel);
    entry->setFocus(Qt::OtherFocusReason);
    panel.show();
    panel.activateWindow();
    if (!QTest::qWaitForWindowActive(&panel))
        return false;
    if (meanwhile)
        meanwhile();
    panel.close();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
