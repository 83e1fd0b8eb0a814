/*
 * Turns a scene's width into one scale and that scale into the sizes and places of the marks.
 * tiles() works out the scale itself while the other functions take it, so a caller must pass them
 * scale() of the same width.
 */
#include "BrevixUI/DropMotionScene/DropMotionLayout.h"

#include <algorithm>

namespace DropMotionLayout {

namespace {

// Fanned out at s = 1: the middle card highest, the outer ones turned away from it.
constexpr std::array<CardPlace, cardCount> fanned{{{{-150, -74}, -14}, {{0, -110}, -2}, {{150, -70}, 13}}};

}

double scale(double width)
{
    return std::max(0.33, width / 900);
}

double tileGap(double s)
{
    return std::max(4.0, 8 * s);
}

double tileInset(double s)
{
    return std::max(8.0, 24 * s);
}

double tileRadius(double s)
{
    return std::max(3.0, 8 * s);
}

// The clamps at 0 give empty rectangles where insets and gaps use up the room. A 132 × 84 scene
// has s = 0.33, gap 4 and inset 8, so a tile is (132 - 16 - 8) / 3 = 36 by (84 - 16 - 4) / 2 = 32.
std::array<QRectF, tileCount> tiles(QSizeF size)
{
    const double s = scale(size.width());
    const double gap = tileGap(s);
    const double inset = tileInset(s);
    const double width = std::max(0.0, (size.width() - 2 * inset - 2 * gap) / 3);
    const double height = std::max(0.0, (size.height() - 2 * inset - gap) / 2);
    std::array<QRectF, tileCount> rects;
    for (int i = 0; i < tileCount; ++i)
        rects[i] = QRectF(inset + (i % 3) * (width + gap), inset + (i / 3) * (height + gap), width, height);
    return rects;
}

double glowDepth(double s)
{
    return std::max(26.0, 90 * s);
}

QSizeF cardSize(double s)
{
    return {92 * s, 68 * s};
}

double cardRadius(double s)
{
    return std::max(3.0, 8 * s);
}

double cardInnerRadius(double s)
{
    return std::max(2.0, 4 * s);
}

// An index out of range takes the nearest card's place. The offset scales, the angle does not.
CardPlace cardPlace(int card, double s)
{
    const CardPlace& place = fanned.at(std::clamp(card, 0, cardCount - 1));
    return {place.offset * s, place.angle};
}

}
