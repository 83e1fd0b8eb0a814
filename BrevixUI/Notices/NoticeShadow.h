// A soft shadow painted by the view itself (a graphics effect would redraw the whole card and
// its buttons through an offscreen pass on every hover): the rounded shape in the shadow's
// colour, blurred by three box passes that come close to a Gaussian of the blur radius.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

namespace NoticeShadow {

// The blurred shape of a `size` rectangle with corners of `radius`, with `blur` points of room on
// every side, at `ratio` pixels a point (the image carries the ratio).
QImage make(QSize size, double radius, const QColor& color, double blur, double ratio);
// Where the image's top-left lies relative to the shape's top-left.
inline QPointF origin(double blur)
{
    return QPointF(-blur, -blur);
}

}
