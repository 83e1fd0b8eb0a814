/*
 * Tells Qt not to replay the press that closes a popup, but only when it falls outside the popup
 * and within the opener's rectangle on screen.
 */
#include "DesignKit/Look/PopupOpener.h"

#include <QMouseEvent>
#include <QWidget>

namespace PopupOpener {

void keepClosingClick(QWidget* popup, const QMouseEvent* event, const QWidget* opener)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!popup->rect().contains(event->position().toPoint()) && opener
        && QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size()).contains(global))
        popup->setAttribute(Qt::WA_NoMouseReplay);
}

}
