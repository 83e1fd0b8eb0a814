// A record of the one-line texts drawn through UIFont and the symbols drawn through
// SymbolImage::paint while it is open: each text as drawn (a symbol by its name), the box its ink
// covers and the room its widget had for it, in device pixels. Layout checks read it to find texts
// and glyphs cut by their widget's edge or drawn over one another. Closed (and costless but for
// one test) unless a check opens it; main thread only.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

struct PaintedText
{
    QString text;  // as drawn, with any "…" a shortening put in
    QRectF ink;    // the glyphs' tight box
    QRectF room;   // where the painter may draw: the widget's area, within any clip of its own
    double pixelSize = 0;          // a symbol's: the side of its square
    const void* device = nullptr; // what it was drawn on: a shadow's buffer has coordinates of its own
    bool glyph = false;            // a symbol, not a text
};

namespace PaintedTextLog {

void open();
// Closes the log and hands over what it holds.
QList<PaintedText> close();
bool isOpen();
// Called by the font for every line it draws; `ink` is in the painter's current coordinates.
void add(const QPainter& painter, const QString& text, const QRectF& ink, double pixelSize);
// Called for every symbol drawn; `square` is in the painter's current coordinates.
void addGlyph(const QPainter& painter, const QString& name, const QRectF& square);

}
