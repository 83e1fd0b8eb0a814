/*
 * Repaints one widget when another gains or loses the keyboard, through an event filter owned by
 * the watched widget.
 */
#include "DesignKit/Controls/FocusRepaint.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* watched, QWidget* repainted) : QObject(watched), m_repainted(repainted) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && m_repainted)
            m_repainted->update();
        return false;
    }

private:
    // Becomes null if the repainted widget is destroyed first, which the filter checks before
    // updating.
    QPointer<QWidget> m_repainted;
};

}

namespace FocusRepaint {

void follow(QWidget* watched, QWidget* repainted)
{
    watched->installEventFilter(new FocusWatcher(watched, repainted));
}

}
