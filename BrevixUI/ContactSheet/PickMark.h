// The round selection tick of a picture tile, drawn by the grid's tiles (24 across) and the
// filmstrip's (18 across): a green disc with a white tick when on, a dark disc when off, each
// with a 2-point ring inside its edge and a soft shadow one point down. A mark grown with the text
// (`grown` 2 at 200 %) thickens its ring and drops its shadow by as much, so it reads as the same
// mark larger.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace PickMark {

inline QColor green()
{
    return QColor(0x34, 0xC7, 0x59);
}

void paint(QPainter& painter, const QRectF& rect, bool on, const QColor& green = PickMark::green(), double grown = 1);

}
