// The pieces a feature is drawn with, shared by the Features tab's rows and the What's New cards:
// the name line, the location chip (its place's symbol, then the words with small chevrons
// between them, on a capsule) and the key caps. Pure plans in the coordinates they are placed
// at; text sizes follow the text scale, paddings and radii do not. paint() draws them.
#pragma once

#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

struct ThemedColor;
class QPainter;

namespace FeaturePieces {

// The symbol drawn for a place's first word; "circle" for a word not known.
QString locationSymbol(const QString& word);

struct Glyph {
    QString symbol;
    QRectF rect; // a square of the symbol's size
    Tokens::FontWeight weight = Tokens::FontWeight::regular;
    QString colour;
    bool turned = false; // a quarter turn clockwise
};

struct Text {
    QString text;
    QPointF baseline;
    UIFont font{13};
    QString colour;
};

struct Chip {
    static constexpr double spacing = 5;
    static constexpr double leading = 6;
    static constexpr double trailing = 8;
    static constexpr double vertical = 3;
    QRectF rect; // the capsule
    QList<Glyph> glyphs;
    QList<Text> words;
};

struct Cap {
    static constexpr double minimumTextWidth = 18;
    static constexpr double horizontal = 6;
    static constexpr double vertical = 3;
    static constexpr double radius = 4;
    static constexpr double spacing = 3;
    QRectF rect;      // the rounded key
    QRectF textFrame; // at least 18 wide, the text centred in it
    Text text;
};

UIFont nameFont(bool large, double scale);
// The name, wrapped to `width`, in "text1".
TextBlock nameLine(const QString& name, bool large, double width, double scale);

// The chip of `at` with its top left at `topLeft`, no wider than `maxWidth` (the last words are
// shortened when it would be); `at` must not be empty.
Chip chip(const QStringList& at, QPointF topLeft, double maxWidth, double scale);
// One cap per key, left to right from `topLeft`.
QList<Cap> caps(const QStringList& keys, QPointF topLeft, double scale);
double capsWidth(const QStringList& keys, double scale);
double capHeight(double scale);

void paint(QPainter& painter, const ThemedColor& colours, const Glyph& glyph);
void paint(QPainter& painter, const ThemedColor& colours, const Text& text);
void paint(QPainter& painter, const ThemedColor& colours, const Chip& chip);
void paint(QPainter& painter, const ThemedColor& colours, const QList<Cap>& caps);

}
