/*
 * Converts a shadow token to Qt's units and puts the result on a widget's drop shadow effect.
 */
#include "DesignKit/Look/Shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace Shadow {

QColor color(const Tokens::ShadowSpec& cast)
{
    // QColor's float channels run from 0 to 1, so values beyond are clamped: a channel of 51 gives
    // 0.2, one of 300 gives 1.
    auto unit = [](double v) { return qBound(0.0, v, 1.0); };
    return QColor::fromRgbF(float(unit(cast.r / 255.0)), float(unit(cast.g / 255.0)),
                            float(unit(cast.b / 255.0)), float(unit(cast.a)));
}

double blurRadius(const Tokens::ShadowSpec& cast)
{
    return cast.blur * 0.5;
}

QPointF offset(const Tokens::ShadowSpec& cast)
{
    return {cast.x, cast.y};
}

QGraphicsDropShadowEffect* apply(QWidget* widget, const Tokens::ShadowSpec& cast)
{
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(widget);
        // The widget takes ownership of the effect and deletes one of another kind that it had
        // before.
        widget->setGraphicsEffect(effect);
    }
    effect->setColor(color(cast));
    effect->setBlurRadius(blurRadius(cast));
    effect->setOffset(offset(cast));
    return effect;
}

}
