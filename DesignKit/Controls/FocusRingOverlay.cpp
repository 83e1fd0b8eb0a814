/*
 * Draws a focus ring over a view with a child widget that filters the view's events. Focus events
 * decide whether the overlay is visible, resizes keep it covering the view, and added children
 * make it raise itself again. The view owns the overlay, and attach and shows find it by its
 * object name among the view's direct children, so no other record is kept.
 */
#include "DesignKit/Controls/FocusRingOverlay.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

const char* const overlayName = "focusRingOverlay";

class RingOverlay : public QWidget {
public:
    RingOverlay(QWidget* view, double radius) : QWidget(view), m_radius(radius)
    {
        setObjectName(QString::fromLatin1(overlayName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // The overlay is already a child by now, so the filter does not see its own ChildAdded
        // event.
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* view = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Other reasons leave the ring as it is: a ring kept through a popup is still there
            // when focus returns, and a hidden one stays hidden.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                setGeometry(view->rect());
                raise();
                show();
            }
            break;
        }
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                hide();
            break;
        case QEvent::Resize:
            setGeometry(view->rect());
            break;
        case QEvent::ChildAdded:
            // A part added later stays under the ring.
            if (isVisible())
                raise();
            break;
        default:
            break;
        }
        // Only observes; the view still handles each event itself.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ControlPaint::focusRing(painter, QRectF(rect()), m_radius, DesignEnvironment::values(this).colors().accent());
    }

private:
    double m_radius;
};

}

namespace FocusRingOverlay {

void attach(QWidget* view, double radius)
{
    DesignKit::requireMainThread("FocusRingOverlay::attach");
    // A second call for the same view does nothing, so the first radius stays. The class has no
    // Q_OBJECT, so the name is what tells the overlay from other child widgets.
    if (!view->findChild<RingOverlay*>(QString::fromLatin1(overlayName), Qt::FindDirectChildrenOnly))
        new RingOverlay(view, radius);
}

bool shows(const QWidget* view)
{
    const auto* overlay = view->findChild<const QWidget*>(QString::fromLatin1(overlayName), Qt::FindDirectChildrenOnly);
    return overlay && overlay->isVisible();
}

}
