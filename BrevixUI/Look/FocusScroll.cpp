/*
 * An application-wide event filter, owned by the scroll area, picks out focus arriving by Tab or
 * Backtab on a widget inside the area's content. The scroll is queued, not made in the filter;
 * when it runs, the widget is checked again and a function without state works out the new
 * vertical position.
 */
#include "BrevixUI/Look/FocusScroll.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

class FocusFollower : public QObject
{
public:
    explicit FocusFollower(QScrollArea* area) : QObject(area), m_area(area) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* content = m_area->widget();
        auto* control = static_cast<QWidget*>(watched);
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && content
            && content->isAncestorOf(control))
            // After the area's own scroll to the caret, which a Tab inside it makes.
            QMetaObject::invokeMethod(this, [this, control = QPointer<QWidget>(control)] { show(control); },
                                      Qt::QueuedConnection);
        return false;
    }

private:
    void show(QWidget* control)
    {
        QWidget* content = m_area->widget();
        // Time has passed since the call was queued: the control may be deleted (null here), or
        // the focus may have moved on.
        if (!control || !content || !control->hasFocus() || !content->isAncestorOf(control))
            return;
        QScrollBar* bar = m_area->verticalScrollBar();
        const QRect rect(control->mapTo(content, QPoint(0, 0)), control->size());
        bar->setValue(FocusScroll::positionShowing(rect, m_area->viewport()->height(), bar->value(), bar->maximum()));
    }

    QScrollArea* m_area;
};

}

namespace FocusScroll {

int positionShowing(const QRect& control, int viewHeight, int position, int maximum)
{
    // As much room around it as the view leaves, the same above and below.
    const int room = std::clamp((viewHeight - control.height()) / 2, 0, margin);
    // With a view 300 high at 0 and a control 40 high at top 400, room is 48 and the position
    // becomes 440 + 48 - 300 = 188. QRect::bottom() is top + height - 1, hence the + 1.
    int wanted = position;
    if (control.height() + 2 * room > viewHeight || control.top() - room < position)
        wanted = control.top() - room;
    else if (control.bottom() + 1 + room > position + viewHeight)
        wanted = control.bottom() + 1 + room - viewHeight;
    return std::clamp(wanted, 0, std::max(0, maximum));
}

void follow(QScrollArea* area)
{
    new FocusFollower(area);
}

}
