#pragma once
// Where the drop motion's marks lie in a scene of a given size, at the scale of its width alone
// (s = max(0.33, width / 900), no upper bound): the six tiles of Tiles, the glow depth of Breath
// and the three cards of Fan with their places when fanned out. Small scenes (the chooser's boxes)
// keep every corner and gap at a floor so the marks stay readable. Plain values, no drawing.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace DropMotionLayout {

inline constexpr int tileCount = 6;
inline constexpr int cardCount = 3;

double scale(double width);

// Tiles: two rows of three sharing the space inside the inset, tile i = row * 3 + column.
double tileGap(double s);
double tileInset(double s);
double tileRadius(double s);
std::array<QRectF, tileCount> tiles(QSizeF size);
// A hidden tile is drawn at this size about its centre.
inline constexpr double tileHiddenScale = 0.94;

// Breath: how deep the glow reaches in from each edge.
double glowDepth(double s);

// Fan: a card's size and corners, its inner picture's corners, and where it sits when fanned out
// (its offset from the scene's centre and its turn in degrees), card 0 lowest.
struct CardPlace
{
    QPointF offset;
    double angle = 0;
};
QSizeF cardSize(double s);
double cardRadius(double s);
double cardInnerRadius(double s);
CardPlace cardPlace(int card, double s);
inline constexpr double cardHiddenScale = 0.8;

}
