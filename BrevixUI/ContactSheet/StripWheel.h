#pragma once
// How far one wheel event pans a strip of tiles (the sheet in its strip and the filmstrip): a
// touchpad's pixel delta as it comes, else the wheel's angle halved, each along the axis that moved
// more, so that a plain vertical wheel pans the strip too.

#include <QPoint>
#include <QWheelEvent>

#include <cmath>

namespace StripWheel {

inline double pixels(const QWheelEvent& event)
{
    const QPoint pixels = event.pixelDelta();
    const QPoint angle = event.angleDelta();
    return !pixels.isNull() ? (std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y())
                            : (std::abs(angle.x()) >= std::abs(angle.y()) ? angle.x() : angle.y()) / 2.0;
}

}
