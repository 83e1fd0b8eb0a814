// The design's slider knob, as the settings surfaces draw it over a stock slider's groove: a white
// disc 14 across with a hairline edge of black at 18 %, lifted by two soft shadows (black at 14 %
// blurred 3 and 2 down, black at 26 % blurred 1 and 1 down), the design's focus ring 1 out while
// it has the keyboard (its keyline against the white where the accent is light), half faded while
// the slider is off. A knob beside words grown with the text is drawn
// `diameter` across instead, its ring as far out.
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace SliderKnob {

inline constexpr double side = 14;

void paint(QPainter& painter, QPointF centre, double pixelRatio, bool enabled, bool focusRing, const QColor& accent,
           double diameter = side);

}
