#pragma once
// Straightening by a small angle: the angle actually used for a slider value, the size of the
// largest upright rectangle a turned picture still covers, the slider's texts, and the drawing.
// Angles are in degrees; a positive angle turns the picture clockwise.

#include "Platform/ImageIO/Picture.h"

#include <QSize>
#include <QString>

#include <optional>

namespace Straighten {
struct Range {
    double lower;
    double upper;
};
inline constexpr Range range { -45, 45 };
inline constexpr double step = 0.1;
// Smaller magnitudes count as level.
inline constexpr double levelBelow = 0.25;

// Not finite → 0; held to -45...45; a magnitude below 0.25 → 0; otherwise to the nearest tenth
// (halves away from zero), so 2.25 gives 2.3.
double clamped(double angle);

// The share of each side that the largest upright rectangle of the picture's own aspect keeps
// once the picture is turned by the angle (at most 45 degrees); 1 for a level angle or an empty
// size.
double keptFraction(double width, double height, double angle);
// Each side floor(side × kept fraction) − 2, at least 1; an angle of exactly 0 keeps the size.
QSize fittedSize(int width, int height, double angle);

// "0" for a level angle, else "+ 2.5" or "− 3.0" (minus sign U+2212) after clamping.
QString label(double angle);
// "Level", or "2.5 degrees right" / "3.0 degrees left".
QString spokenLabel(double angle);

// The picture turned about its centre and cut to its fitted size, in one high-quality draw
// (8 bits per channel, straight alpha, the picture's own profile). None for a level angle or
// when the new picture cannot be made.
std::optional<Picture> apply(const Picture& picture, double angle);
}
