#pragma once
// Putting one watermark onto one picture: a text, logo or QR mark at one of nine places, or a text
// or logo mark laid across the whole picture in a pattern, in white or dark ink chosen from the
// picture when the mark asks for it. Pure functions: a picture in, a new picture out, nothing
// kept. They never fail loudly: no result means the caller keeps its picture unmarked.
//
// Marks are drawn into 8- or 16-bit RGBA whatever the source was (grey and CMYK sources arrive
// here already as RGB), in the picture's own colour space.

#include "BrevixCore/Watermark/PreparedMark.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "Platform/ImageIO/Picture.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <map>
#include <optional>

namespace Watermarker {

using TokenValues = Watermark::TokenValues;

// The marked picture, or none when nothing is drawn (a blank mark, a width share or opacity of 0
// or less, a picture under 9 px a side, a mark that cannot be prepared).
std::optional<Picture> draw(const Watermark& mark, const Picture& picture, const TokenValues& values);

// Where each of the nine positions would put the centre of the mark's box, in picture pixels from
// the top-left; empty when the mark would not be placed singly.
std::map<Watermark::Position, QPointF> placements(const Watermark& mark, const Picture& picture, const TokenValues& values);

// The logo of an image mark for a mark width: vector logos rasterised at that width, bitmap logos
// at their own size (they are scaled as they are drawn), white surroundings dropped when asked.
std::optional<QImage> logo(const Watermark& mark, double width);
// A PDF (first page) or SVG logo rasterised at a width, its height from its aspect ratio.
std::optional<QImage> vectorLogo(const QByteArray& data, double width);
// A copy of an opaque logo whose white surroundings, connected to the border, fade to
// transparent; none when the logo already has transparency or no pixels.
std::optional<QImage> droppingWhiteBackground(const QImage& logo);

// The width of a text's glyph outlines set in one line in a face at a size, with a kerning (extra
// space after each character) in pixels.
double glyphWidth(const QString& text, const QString& fontName, double size, double kern = 0);

// The soft shadow under marks, sized by the picture: white under dark ink, black under white ink.
struct Shadow
{
    QColor colour;
    double offsetDown = 0; // pixels
    double blur = 0;       // the blur's extent; its Gaussian has half this as deviation
};
Shadow applyShadow(Watermark::Ink ink, const Picture& picture);

// The ink grey of a resolved ink (white or dark) at an opacity.
QColor inkColour(Watermark::Ink ink, double opacity);

// Automatic ink: white and dark stay; `auto` is dark over bright surroundings (a mean above
// 0.55), white otherwise. Patterns judge the whole picture, single marks the cell under them.
Watermark::Ink resolvedInk(const Watermark& mark, const Picture& picture);

struct Brightness
{
    double mean = 0; // 0 black … 1 white
    bool sampled = false;
};
// On an 8 × 8 grey reduction; transparent parts count as black.
Brightness meanBrightness(const Picture& picture);
// Of the third-by-third cell of the picture at a position.
Brightness cellBrightness(const Picture& picture, Watermark::Position position);

// The picture covered with the mark's pattern (repeat, lattice or band), in a resolved ink.
std::optional<Picture> drawAcross(const Watermark& mark, const Picture& picture, const TokenValues& values, Watermark::Ink ink);
// The staggered rows of a repeat pattern: the step across and up between marks of a size, and
// how many columns and rows are tried around the centre.
struct RepeatGrid
{
    double stepAcross = 0, stepUp = 0;
    int columns = 0, rows = 0;
};
RepeatGrid repeatGrid(QSizeF picture, QSizeF mark, double spacing);
// The dashed lattice: its cell, how far its lines reach from the centre, and k lines on each side.
struct LatticeGrid
{
    double cell = 0, reach = 0;
    int k = 0;
    int crossings() const { return (2 * k + 1) * (2 * k + 1); }
};
LatticeGrid latticeGrid(QSizeF picture, double spacing);
// The words a band shows of a filled text: a leading "©" and a year-like number dropped.
QString bandText(const QString& text);
// The small label repeated along a lattice's lines, fitted to 0.7 of a cell's width and at most
// 0.11 of it high.
std::optional<PreparedMark> latticeLabel(const QString& text, const QString& fontName, Watermark::Ink ink, double cell,
    double opacity);

}
