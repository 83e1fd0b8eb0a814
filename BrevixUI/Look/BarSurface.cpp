#include "BrevixUI/Look/BarSurface.h"

#include <QPainter>
#include <QPainterPath>

namespace BarSurface {

QColor fill(const EnvironmentValues& env)
{
    if (env.reduceTransparency)
        return QColor::fromRgbF(0.13f, 0.13f, 0.13f, 1.0f);
    // The bars carry white words and glyphs over any picture, so their surface is the dark
    // scheme's panel in both schemes: a light one would leave white ink at about 1.5 : 1.
    QColor material = ThemedColor(env.designKitTheme, true)(QStringLiteral("panel"));
    material.setAlphaF(float(material.alphaF() * materialOpacity));
    return material;
}

void paint(QPainter& painter, const QRectF& bounds, const EnvironmentValues& env)
{
    const double radius = bounds.height() / 2;
    QPainterPath capsule;
    capsule.setFillRule(Qt::WindingFill);
    capsule.addRoundedRect(bounds, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(capsule, fill(env));
    painter.restore();
}

}
