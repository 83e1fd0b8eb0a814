// The soft shadow under the stage's picture: black at 0.35, blurred by a radius of 15 and put 8
// down. The blur of a rectangle is the product of two blurred edges, so the shadow is made exactly
// from two rows of values, once per size, not by blurring pixels. Pure.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

namespace StageShadow {

constexpr double opacity = 0.35;
constexpr double radius = 15;
constexpr double offsetDown = 8;
// How far the shadow reaches beyond the picture's edge (three deviations of the blur).
constexpr double reach = 1.5 * radius;

// The shadow of a `picture`-sized rectangle at a device pixel ratio, `reach` wider on every side.
QImage image(QSizeF picture, double devicePixelRatio);
// Where that image goes for a picture shown at `picture`.
QRectF placed(const QRectF& picture);

}
