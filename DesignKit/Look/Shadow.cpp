#include "DesignKit/Look/Shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace Shadow {

QColor color(const Tokens::ShadowSpec& spec)
{
    auto unit = [](double v) { return qBound(0.0, v, 1.0); };
    return QColor::fromRgbF(float(unit(spec.r / 255.0)), float(unit(spec.g / 255.0)),
                            float(unit(spec.b / 255.0)), float(unit(spec.a)));
}

double blurRadius(const Tokens::ShadowSpec& spec)
{
    return spec.blur * 0.5;
}

QPointF offset(const Tokens::ShadowSpec& spec)
{
    return {spec.x, spec.y};
}

QGraphicsDropShadowEffect* apply(QWidget* widget, const Tokens::ShadowSpec& spec)
{
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setColor(color(spec));
    effect->setBlurRadius(blurRadius(spec));
    effect->setOffset(offset(spec));
    return effect;
}

}
