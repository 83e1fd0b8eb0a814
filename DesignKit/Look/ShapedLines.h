// One-line texts drawn from lines shaped once. Shaping a line (HarfBuzz, font fallback) costs
// more than drawing it, and painted texts come back on every frame: a counter that fades between
// values while a batch runs, the chips on a grid's tiles. The window's thread keeps the lines it
// drew lately; a layout draws through the same text items as QPainter::drawText, so the pixels
// are the same as the toolkit's own drawing (tests hold them to it). Other threads shape each
// line where they draw it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace ShapedLines {

// As QPainter::drawText(QPointF(0, 0), text) in the painter's font: the baseline's left end at
// the painter's origin.
void drawAtOrigin(QPainter& painter, const QString& text);

// As QPainter::drawText(rect, Qt::AlignCenter, text) for a text without line breaks, tabs or
// mnemonics.
void drawCentred(QPainter& painter, const QRectF& rect, const QString& text);

} // namespace ShapedLines
