// The application's own style (MenuMarks) on one window and everything in it, for a test that
// draws a toolkit dialog as the application shows it, without changing the style of the whole
// test program.
#pragma once

#include "BrevixUI/Look/MenuMarks.h"

#include <QWidget>

inline void useApplicationStyle(QWidget& window)
{
    static MenuMarks* const style = new MenuMarks; // lives as long as the program, like the application's
    window.setStyle(style);
    for (QWidget* child : window.findChildren<QWidget*>())
        child->setStyle(style);
}
