#include "DesignKit/Look/PopoverBubble.h"

#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr double tipRadius = 2;

// An arc of `radius` tangent to the line from the current point to `corner` and to the line
// from `corner` to `towards`, joined to the current point by a straight line; a plain line to the
// corner where the lines are straight or the radius is none.
void arcAround(QPainterPath& path, QPointF corner, QPointF towards, double radius)
{
    const QPointF from = path.currentPosition();
    const QLineF in(corner, from), out(corner, towards);
    if (radius <= 0 || in.length() == 0 || out.length() == 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF u = (from - corner) / in.length();
    const QPointF v = (towards - corner) / out.length();
    const double cosine = std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0);
    const double angle = std::acos(cosine);
    if (angle < 1e-9 || std::abs(angle - M_PI) < 1e-9) {
        path.lineTo(corner);
        return;
    }
    const double reach = radius / std::tan(angle / 2);
    const QPointF start = corner + u * reach;
    const QPointF end = corner + v * reach;
    QPointF bisector = u + v;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF centre = corner + bisector * (radius / std::sin(angle / 2));
    path.lineTo(start);
    // Qt's angles grow counter-clockwise on screen (y pointing down).
    const double a0 = std::atan2(-(start.y() - centre.y()), start.x() - centre.x()) * 180 / M_PI;
    const double a1 = std::atan2(-(end.y() - centre.y()), end.x() - centre.x()) * 180 / M_PI;
    double sweep = a1 - a0;
    while (sweep > 180)
        sweep -= 360;
    while (sweep < -180)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), a0, sweep);
}

}

double PopoverBubble::beakCentre(const QRectF& rect) const
{
    const double halfBeak = beak.width() / 2;
    double centre = beakX.value_or(rect.center().x());
    centre = std::max(centre, rect.left() + radius + halfBeak);
    centre = std::min(centre, rect.right() - radius - halfBeak);
    return centre;
}

QPainterPath PopoverBubble::path(const QRectF& rect) const
{
    const double r = radius;
    const double halfBeak = beak.width() / 2;
    const double c = beakCentre(rect);
    const QRectF body(rect.topLeft(), QSizeF(rect.width(), rect.height() - beak.height()));

    QPainterPath path;
    path.moveTo(body.left() + r, body.top());
    arcAround(path, body.topRight(), body.bottomRight(), r);
    arcAround(path, body.bottomRight(), body.bottomLeft(), r);
    path.lineTo(c + halfBeak, body.bottom());
    arcAround(path, QPointF(c, rect.bottom()), QPointF(c - halfBeak, body.bottom()), tipRadius);
    path.lineTo(c - halfBeak, body.bottom());
    arcAround(path, body.bottomLeft(), body.topLeft(), r);
    arcAround(path, body.topLeft(), body.topRight(), r);
    path.closeSubpath();

    if (pointing == Edge::top) {
        // Mirrored top to bottom within the rectangle: the body below, the beak pointing up.
        path = QTransform(1, 0, 0, -1, 0, rect.top() + rect.bottom()).map(path);
    }
    return path;
}
