// Pointers drawn from system symbols: a black glyph (16 px, semibold) with a one-pixel white
// outline, at twice the pixel density, for the crop stage's diagonal resize and rotate and the
// split preview's zoom. Each is made once, on first use.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QString>

namespace DrawnPointers {

// The outlined glyph: (W + 2) x (H + 2) device-independent pixels for a W x H symbol, at pixel
// ratio 2; a null image for a symbol not in the table.
QImage outlinedSymbol(const QString& symbol);

// A pointer from the outlined glyph with its hot spot at the given fractions of its width and
// height (from the top-left corner); the crosshair for a symbol not in the table.
QCursor outlinedCursor(const QString& symbol, QPointF hotSpotFraction);

const QCursor& zoomIn();       // "plus.magnifyingglass", hot spot 0.42, 0.42
const QCursor& diagonalNWSE(); // "arrow.up.left.and.arrow.down.right", centred
const QCursor& diagonalNESW(); // "arrow.up.right.and.arrow.down.left", centred
const QCursor& rotate();       // "arrow.clockwise", centred

}
