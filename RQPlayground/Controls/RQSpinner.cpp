#include "RQPlayground/Controls/RQSpinner.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Tokens/RQColors.h"

#include <QCoreApplication>
#include <QPainter>

RQSpinner::RQSpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(int(diameter), int(diameter));
    setAccessibleName(QCoreApplication::translate("RQSpinner", "In progress"));
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(turnMs);
    m_turn.setLoopCount(-1);
    m_turn.setEasingCurve(QEasingCurve::Linear);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toDouble();
        update();
    });
    ControlEnvironment::follow(this);
}

void RQSpinner::showEvent(QShowEvent* event)
{
    // Switched on once, at the first showing, and never off.
    if (m_turn.state() == QAbstractAnimation::Stopped)
        m_turn.start();
    QWidget::showEvent(event);
}

void RQSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, diameter, diameter);
    painter.translate(box.center());
    painter.rotate(m_angle); // positive is clockwise on screen
    painter.translate(-box.center());
    constexpr double stroke = 2;
    QPen pen(RQColors(RQEnvironment::scheme(this)).color(RQColorName::accentInk), stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The circle's outline, inside the frame, from 3 o'clock clockwise (negative in Qt's
    // counter-clockwise angles), trimmed to 0.12 ... 0.88 of its length.
    const QRectF circle = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.drawArc(circle, int(-0.12 * 360 * 16), int(-0.76 * 360 * 16));
}
