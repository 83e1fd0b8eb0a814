// Where the tip's bubble goes (screen coordinates, y pointing down): 8 px above its control,
// else 8 px below with the beak up when the top of the available area is in the way, else above
// all the same (overflowing the top) when there is room neither way. Sideways it is centred on
// the control, then pushed right to the area's left edge and, last, left to its right edge; the
// beak keeps pointing at the control's centre.
#pragma once

#include "DesignKit/Look/PopoverBubble.h"

#include <QRectF>

struct TipPlacement
{
    static constexpr double gap = 8;

    QPointF topLeft;
    PopoverBubble::Edge pointing = PopoverBubble::Edge::bottom;
    double beakX = 0; // from the bubble's left edge

    static TipPlacement place(QSizeF bubble, const QRectF& anchor, const QRectF& available);
};
