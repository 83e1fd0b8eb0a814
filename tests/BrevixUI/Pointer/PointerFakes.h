#pragma once
// The arbiter with recording operations in place of the window's cursor and the mouse buttons,
// and hover events as Qt sends them (to the widget under the mouse and every hovering widget
// around it).

#include "BrevixUI/Pointer/PointerArbiter.h"

#include <QHoverEvent>
#include <QList>
#include <QWidget>
#include <QCoreApplication>

struct RecordingArbiter
{
    QList<Qt::CursorShape> set; // every pointer the arbiter set, in order
    std::optional<QCursor> current = QCursor(Qt::ArrowCursor);
    bool buttons = false;

    RecordingArbiter()
    {
        PointerArbiter& arbiter = PointerArbiter::shared();
        arbiter.reset();
        arbiter.setSetter([this](QWidget*, const QCursor& cursor) {
            set.append(cursor.shape());
            current = cursor;
        });
        arbiter.setCurrent([this](QWidget*) { return current; });
        arbiter.setButtonsDown([this] { return buttons; });
    }
    ~RecordingArbiter() { PointerArbiter::shared().reset(); }

    std::optional<Qt::CursorShape> last() const
    {
        return set.isEmpty() ? std::nullopt : std::optional(set.last());
    }
};

inline void hoverEvent(QWidget* widget, QEvent::Type type, QPointF position = {1, 1})
{
    QHoverEvent event(type, position, widget->mapToGlobal(position), position);
    QCoreApplication::sendEvent(widget, &event);
}
