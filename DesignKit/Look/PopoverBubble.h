// The speech-bubble outline: a rounded body with a beak on its bottom edge (or, pointing top, on
// its top edge) whose rounded tip sits at a chosen x, kept clear of the body's rounded corners.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

struct PopoverBubble
{
    // The edge that carries the beak: top, or any other, which all put it at the bottom.
    enum class Edge { top, leading, bottom, trailing };

    double radius = 0;
    QSizeF beak;                  // width and height
    Edge pointing = Edge::bottom;
    std::optional<double> beakX;  // the tip's x in the rectangle's coordinates; none centres it

    // Where the beak's centre ends up: beakX (else the middle), raised to clear the left corner,
    // then lowered to clear the right one (which wins when the rectangle is too narrow for both).
    double beakCentre(const QRectF& rect) const;

    // The outline in `rect`, clockwise from the top-left corner.
    QPainterPath path(const QRectF& rect) const;
};
