// The drawing every design-kit control shares: rounded fills, borders kept inside their shape,
// the keyboard focus ring and one line of text in the interface font. Main thread (QPainter).
#pragma once

#include "DesignKit/Controls/FocusRing.h"
#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace ControlPaint {

inline constexpr double focusRingWidth = FocusRing::bandWidth; // the band, without keylines

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// A border `width` wide along the inside of the rounded rectangle: the stroke is inset by half
// its width, so nothing spills past the shape (or the widget's edge).
void strokeInside(QPainter& painter, const QRectF& rect, double radius, double width, const QColor& color);
// Keyboard focus: the accent's band along the inside of `rect`, with the keylines FocusRing asks
// for against `ground` (none for a clear control on the theme's surfaces): the outer ones at the
// edge of `rect`, the inner ones inside the band. Linux keyboard users expect to see where Tab
// went, on every control. A ring drawn around a control leaves FocusRing::Inks::width() of room.
void focusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& accent,
               const FocusRing::Ground& ground = {});

// One line centred vertically in `box`, at its leading edge or centred horizontally, shortened
// with "…" when wider than the box.
void textLine(QPainter& painter, const UIFont& font, const QRectF& box, const QString& text, const QColor& color,
              bool centred);
// One line with its baseline at `baseline.y()`, starting at `baseline.x()`, shortened to `width`.
void textOnBaseline(QPainter& painter, const UIFont& font, QPointF baseline, double width, const QString& text,
                    const QColor& color);

}
