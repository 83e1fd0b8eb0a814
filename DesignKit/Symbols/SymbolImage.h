// A system symbol drawn as an image: the table's SVG at a size and weight, in one colour.
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace SymbolImage {

// The symbol in a square of `size` device-independent pixels, every drawn pixel in `color` (its
// coverage kept as alpha), at `devicePixelRatio` (the image is size x ratio pixels a side and
// carries the ratio). The weight thickens our own stroked symbols; Adwaita's come in one weight.
// A null image for a name not in the table, a file that cannot be read, or an unusable size.
QImage make(const QString& name, double size, Tokens::FontWeight weight, const QColor& color,
            double devicePixelRatio = 1);

// Draws the symbol filling `square` (its side the symbol's size) through `painter`. Where the
// painter only scales and moves, the square is laid on whole device pixels and the image made at
// that many pixels, so a thin stroke keeps its full ink instead of being spread over two pixels;
// a turned painter gets the image drawn as it falls. Recorded for layout checks
// (PaintedTextLog). False, drawing nothing, for a symbol make() cannot draw.
bool paint(QPainter& painter, const QString& name, const QRectF& square, Tokens::FontWeight weight,
           const QColor& color);
// The same centred on `centre`, `size` a side.
bool paintCentred(QPainter& painter, const QString& name, QPointF centre, double size, Tokens::FontWeight weight,
                  const QColor& color);

// The stroke width of our own symbols, in units of their 24-unit grid.
double strokeWidth(Tokens::FontWeight weight);

}
