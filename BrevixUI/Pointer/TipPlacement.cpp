/*
 * Works out the bubble's corner, its beak's side and the beak's offset from rectangles alone.
 */
#include "BrevixUI/Pointer/TipPlacement.h"

TipPlacement TipPlacement::place(QSizeF bubble, const QRectF& anchor, const QRectF& available)
{
    TipPlacement placement;
    double top = anchor.top() - gap - bubble.height();
    if (top < available.top()) {
        const double below = anchor.bottom() + gap;
        if (below + bubble.height() <= available.bottom()) {
            top = below;
            placement.pointing = PopoverBubble::Edge::top;
        }
    }
    double left = anchor.center().x() - bubble.width() / 2;
    if (left < available.left())
        left = available.left();
    // Coming last, this edge wins for a bubble wider than the area: 300 wide in 0 to 200 ends at
    // left -100.
    if (left > available.right() - bubble.width())
        left = available.right() - bubble.width();
    placement.topLeft = {left, top};
    placement.beakX = anchor.center().x() - left;
    return placement;
}
