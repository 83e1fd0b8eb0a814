// Drawing helpers the playground's controls share: capsules, the ease-out curve, the toggle's
// spring, and a shadow painted under a shape inside a widget (for parts of a control; a whole
// control takes its token shadow as a drop-shadow effect).
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

namespace RQPaint {

QPainterPath capsule(const QRectF& rect);
QPainterPath roundedRect(const QRectF& rect, double radius);

// The standard ease-out timing curve (control points 0.58, 1).
QEasingCurve easeOut();

// `path`'s shape, offset and blurred to a shadow of `radius` points, in `color`, drawn at the
// painter's device pixel ratio `ratio` into `area` (the room the blur may spread into).
void shadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset,
            const QRectF& area, double ratio);

// Runs `draw` on a painter over `widget`, at `opacity` as one group (parts drawn on top of each
// other do not show through each other), as a disabled control fades.
void faded(QWidget* widget, QPainter& painter, double opacity, const std::function<void(QPainter&)>& draw);

// Mixes two colours: 0 gives `from`, 1 gives `to`.
QColor mix(const QColor& from, const QColor& to, double t);

}

// A damped spring from 0 to 1 given by its response (the period of the undamped oscillation)
// and damping fraction, as SwiftUI-like motion needs and Qt has no curve for.
namespace RQSpring {

// The position at `seconds` after the start; overshoots 1 for a damping fraction below 1.
double position(double seconds, double response, double damping);
// When the swing has died down to a thousandth of the distance.
double settleTime(double response, double damping);
// The playground's spring (response 0.3 s, damping 0.55) over settleTime() as an easing curve.
QEasingCurve tokenCurve();
int tokenDurationMs();

}
