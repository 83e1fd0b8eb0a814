#pragma once
// The activity panel's look, shared by the panel and its foot buttons: the theme's colours, the
// type at the text-scale preference, one line of text in a box, wrapped notice text, and the sizes
// of the ring and the result thumbnails.

#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QPointF>
#include <QString>

class DefaultsStore;
class QPainter;
class QWidget;

namespace ActivityStyle {

using Weight = Tokens::FontWeight;

inline constexpr double ringSide = 120;
inline constexpr double ringLine = 9;
// The ring's side at a text scale: 120 points, grown so that the figure ("−88%" at its widest) and
// the caption under it ("Nothing saved yet" at its widest) stand inside the ring's inner circle
// with 4 points to spare, never wider than `most`.
double ringSideFor(double scale, double most);
inline constexpr int thumbSide = 28;
inline constexpr int thumbPixels = 56;
// The marks that stand with the words grow with them: a result's thumbnail square (28 at 100 %,
// decoded at twice its side), the live dot (4 across its radius, its halo 7) and the spinner.
double thumbSideAt(double scale);
int thumbPixelsAt(double scale);
inline constexpr double dotRadius = 4;
inline constexpr double haloRadius = 7;
// The halo's largest swell while it breathes.
inline constexpr double haloBreath = 1.35;
// The header row's gaps (the dot to the name, the name to the status line): 8 at 100 %, grown with
// the words, so that the halo at its largest breath stays as clear of the name as at 100 %.
double headerGapAt(double scale);
// The name's leading edge in the header row: the panel's 16, the dot, then the gap.
double nameLeftAt(double scale);

QColor ink(const QWidget* widget, const QString& token);
QColor accentInk(const QWidget* widget);
double scaleOf(const DefaultsStore& store);
UIFont styleFont(double size, double scale, Weight weight = Weight::regular, bool mono = false, double tracking = 0);

// One line in a box of `height`, its face centred vertically.
void drawLine(QPainter& painter, const UIFont& face, double x, double top, double height, const QString& text);

// Wrapped lines of a notice within `lineWidth`; answers the height they take.
double wrapped(const UIFont& face, const QString& text, double lineWidth, QPainter* painter = nullptr, QPointF at = {});

}
