#pragma once
// Pictures to draw marks on, and what changed after a mark was drawn.

#include "Platform/ImageIO/Picture.h"

#include <QColor>
#include <QRect>

namespace MarkRenders {
Picture flat(int width, int height, const QColor& colour, Picture::Depth depth = Picture::Depth::eight);
// The smallest rectangle holding every pixel that differs between the two pictures.
QRect changedBounds(const Picture& before, const Picture& after);
// The mean and the largest grey (0…1) inside a rectangle.
double meanGrey(const Picture& picture, const QRect& rect);
double brightest(const Picture& picture, const QRect& rect);
}
