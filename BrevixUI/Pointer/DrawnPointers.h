// Pointers drawn from system symbols: a black glyph (16 pt, semibold) inside a one-point white
// outline, for the crop stage's diagonal resize and rotate and the split preview's zoom. Every one
// is built by outlinedCursor for the device pixel ratio of the screen it shows on, so it has the
// same size in points on a 1x and a 2x screen, and is kept once made for that ratio.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QString>

namespace DrawnPointers {

// The outlined glyph: (W + 2) x (H + 2) points for a W x H point symbol, drawn at the given
// device pixel ratio (which the image carries); a null image for a symbol not in the table or an
// unusable ratio.
QImage outlinedSymbol(const QString& symbol, double devicePixelRatio);

// A pointer from the outlined glyph with its hot spot at the given fractions of its width and
// height (from the top-left corner), in device pixels of the image; the crosshair for a symbol not
// in the table.
QCursor outlinedCursor(const QString& symbol, QPointF hotSpotFraction, double devicePixelRatio);

const QCursor& zoomIn(double devicePixelRatio);       // "plus.magnifyingglass", hot spot 0.42, 0.42
const QCursor& diagonalNWSE(double devicePixelRatio); // "arrow.up.left.and.arrow.down.right", centred
const QCursor& diagonalNESW(double devicePixelRatio); // "arrow.up.right.and.arrow.down.left", centred
const QCursor& rotate(double devicePixelRatio);       // "arrow.clockwise", centred

}
