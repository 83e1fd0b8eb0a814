// The capsule surface of the floating bars over pictures. Normally a translucent stand-in for
// the ultra-thin material (the dark scheme's "panel" token at 0.7 opacity in both schemes: the
// desktop has no live blur for us, and the white ink on it keeps at least 3 : 1 over any picture); with reduced transparency an opaque grey of white level 0.13, the same in both schemes.
// Nothing else (border, shadow, padding) belongs to the surface.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace BarSurface {

inline constexpr double materialOpacity = 0.7;

QColor fill(const EnvironmentValues& env);
// A rounded rectangle whose corner radius is half its height, antialiased, filling `bounds`.
void paint(QPainter& painter, const QRectF& bounds, const EnvironmentValues& env);

}
