/*
 * Clears two frame hints, calling setWindowFlags only on a change because it hides the window.
 */
#include "BrevixUI/App/WindowChrome.h"

#include <QWidget>

namespace WindowChrome {

void apply(QWidget& window)
{
    Qt::WindowFlags flags = window.windowFlags();
    flags &= ~(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    if (flags != window.windowFlags())
        window.setWindowFlags(flags);
}

}
