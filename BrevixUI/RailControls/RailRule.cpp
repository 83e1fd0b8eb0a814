/*
 * Fixes the height at 2 × 20 + 1 = 41 and fills the strip from y 20 to 21, looking the colour up
 * at each paint.
 */
#include "BrevixUI/RailControls/RailRule.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

RailRule::RailRule(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(2 * margin + lineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RailRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, margin, width(), lineHeight),
                     DesignEnvironment::values(this).colors()(QStringLiteral("borderStrong")));
}
