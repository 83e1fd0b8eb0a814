// A system symbol drawn as an image: the table's SVG at a size and weight, in one colour.
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace SymbolImage {

// The symbol in a square of `size` device-independent pixels, every drawn pixel in `color` (its
// coverage kept as alpha), at `devicePixelRatio` (the image is size x ratio pixels a side and
// carries the ratio). The weight thickens our own stroked symbols; Adwaita's come in one weight.
// A null image for a name not in the table, a file that cannot be read, or an unusable size.
QImage make(const QString& name, double size, Tokens::FontWeight weight, const QColor& color,
            double devicePixelRatio = 1);

// The stroke width of our own symbols, in units of their 24-unit grid.
double strokeWidth(Tokens::FontWeight weight);

}
