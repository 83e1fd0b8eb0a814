/*
 * Paints a faint full ring with a stronger arc running round it. A timer, started on show and
 * stopped on hide, advances a step counter and asks for a repaint, and painting takes the arc's
 * angle from that counter. Frame and stroke both follow from the grown diameter.
 */
#include "BrevixUI/Look/MeasuringSpinner.h"

#include "BrevixUI/Look/Motion.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int steps = 30; // a turn a second at 30 frames
constexpr double diameter = 16;

}

MeasuringSpinner::MeasuringSpinner(bool docked, QWidget* parent)
    : QWidget(parent)
    , m_docked(docked)
{
    setObjectName(QStringLiteral("preview.spinner"));
    setAccessibleName(QStringLiteral("Measuring the saving"));
    setFixedSize(sizeHint());
    m_turn.setInterval(1000 / steps);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % steps;
        update();
    });
}

double MeasuringSpinner::diameterAt(double growth)
{
    // Growth below 1 counts as 1; at 1.5 the ring is 24 across and its frame 40.
    return std::round(diameter * std::max(1.0, growth));
}

void MeasuringSpinner::setGrowth(double growth)
{
    if (growth == m_growth)
        return;
    m_growth = growth;
    setFixedSize(sizeHint());
    update();
}

QSize MeasuringSpinner::sizeHint() const
{
    const int side = int(32 + diameterAt(m_growth) - diameter);
    return {side, side};
}

void MeasuringSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // When Motion gives no animation the timer stays off and the arc rests at its current step.
    if (Motion::animation(MotionSpec{1000, QEasingCurve::Linear}, DesignEnvironment::values(this)))
        m_turn.start();
}

void MeasuringSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void MeasuringSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = m_docked ? DesignEnvironment::values(this).colors()(QStringLiteral("text2"))
                                : QColor::fromRgbF(1, 1, 1, 0.78f);
    QColor track = ink;
    track.setAlphaF(ink.alphaF() * 0.25f);
    const double across = diameterAt(m_growth);
    const double line = 2 * across / diameter;
    const QRectF ring((width() - across) / 2, (height() - across) / 2, across, across);
    // The pen straddles its path, so half the stroke is taken off to keep the outer edge within
    // the diameter.
    const QRectF path = ring.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(path);
    painter.setPen(QPen(ink, line, Qt::SolidLine, Qt::RoundCap));
    // In sixteenths of a degree, from twelve o'clock; each step subtracts 192 (12 degrees), which
    // turns the arc clockwise.
    const int start = 90 * 16 - m_step * 360 * 16 / steps;
    painter.drawArc(path, start, -100 * 16);
}
