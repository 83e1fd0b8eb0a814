#pragma once
// Turns scroll-wheel and touchpad scrolling over one view into pan offsets for it. While active,
// every scroll event of the view's window whose point lies in the view's frame is reported to
// the host as (dx, dy) and consumed, so that no scroll area underneath scrolls as well. Inactive,
// outside the frame, in another window, with Ctrl held (a pinch), or scrolling by nothing, the
// event goes on unchanged.
//
// The deltas are Qt's: the pixel deltas when the device gives them, else the wheel's angle
// turned into pixels as Qt's scroll areas turn it; no sign change and no clamp (the host clamps
// its pan). Main thread; the active flag is tested first, and nothing is allocated per event.

#include "BrevixUI/WindowInput/WhileShownFilter.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

class QWheelEvent;

class ScrollToPan final : public WhileShownFilter
{
    Q_OBJECT
public:
    using OnScroll = std::function<void(QSizeF delta)>;

    explicit ScrollToPan(QWidget* view);

    // Copies both in; the event is consumed over the view even with no closure.
    void update(bool isActive, OnScroll onScroll);

    // The view's frame in its window's coordinates, as laid out now.
    QRectF frame() const;
    // The half-open frame test: the near edges are inside, the far edges outside.
    static bool contains(const QRectF& frame, QPointF point);
    // The scroll of one event in pixels, as Qt's scroll areas would scroll.
    static QSizeF delta(const QWheelEvent& event);

protected:
    bool applicationEvent(QObject* watched, QEvent* event) override;

private:
    bool m_isActive = false;
    OnScroll m_onScroll;
};
