/*
 * Takes a target share through setFraction, passes it to assistive technology, and brings the
 * painted share to it by animating the "shown" property or in one jump.
 */
#include "BrevixUI/Filmstrip/WorkLineView.h"

#include "BrevixUI/Filmstrip/FilmstripPlan.h"
#include "BrevixUI/Look/Motion.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <utility>

WorkLineView::WorkLineView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workLine"));
    setFixedHeight(int(WorkLine::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(WorkLine::spokenName());
    setAccessibleDescription(WorkLine::spokenValue(0));
}

void WorkLineView::setFraction(double fraction)
{
    const double clamped = WorkLine::clamped(fraction);
    // Comes before the equality test, so the spoken value is set even when the clamped share is
    // unchanged.
    setAccessibleDescription(WorkLine::spokenValue(fraction));
    if (clamped == m_fraction)
        return;
    m_fraction = clamped;
    // A hidden line has no movement to show, so it takes the share at once, as it does when
    // Motion::animate returns false.
    const bool moves = isVisible();
    if (!moves || !Motion::animate(this, "shown", clamped, MotionSpec{WorkLine::motionMs, QEasingCurve::OutQuad},
                                   DesignEnvironment::values(this)))
        setShown(clamped);
}

void WorkLineView::setShown(double shown)
{
    // The old share is needed beside the new one to find the strip that changed.
    const double was = std::exchange(m_shown, shown);
    if (const QRect area = WorkLine::repaintArea(size(), was, shown, devicePixelRatioF()); !area.isEmpty())
        update(area);
}

void WorkLineView::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter p(this);
    p.fillRect(rect(), colours(QStringLiteral("borderStrong")));
    p.fillRect(QRectF(0, 0, WorkLine::fillWidth(width(), m_shown), height()), colours.brand());
}
