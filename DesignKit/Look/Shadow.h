// A token shadow (e1, e2) as Qt draws it: the colour is (r, g, b)/255 at opacity `a`, the blur
// radius half the token's blur, the offset (x, y).
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QPointF>

class QGraphicsDropShadowEffect;
class QWidget;

namespace Shadow {

QColor color(const Tokens::ShadowSpec& cast);
double blurRadius(const Tokens::ShadowSpec& cast);
QPointF offset(const Tokens::ShadowSpec& cast);

// Puts the shadow on the widget, reusing a drop shadow it already has.
QGraphicsDropShadowEffect* apply(QWidget* widget, const Tokens::ShadowSpec& cast);

}
