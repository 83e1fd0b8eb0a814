// The interface font, Noto Sans, at a size in device-independent pixels (so the same whatever
// the screen's DPI), in the family's real regular, medium and semibold faces, with tracking as
// absolute letter spacing in pixels.
//
// Fractional sizes: Qt 6.4 rounds every font to whole pixels when it loads it, so an 11.5 px
// style would come out 12. Painted text therefore uses this font's exact path: the face loaded
// at a whole multiple of the size (11.5 x 2 = 23) and drawn and measured scaled back down, which
// is exactly 11.5 px. Stock widgets can only take a QFont, so widgetFont() is the nearest whole
// size.
//
// Digits: Noto Sans draws its default figures with equal advances in every weight, and Qt 6.4
// cannot switch OpenType figure features on, so monospaced digits are what the face already
// does (a test keeps proving it).
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

class UIFont {
public:
    static constexpr const char* family = "Noto Sans";

    explicit UIFont(double pixelSize, Tokens::FontWeight weight = Tokens::FontWeight::regular,
                    bool monospacedDigits = false, double tracking = 0);
    // A text style's size, weight, tracking and figures (its line height is the layout's business).
    explicit UIFont(const Tokens::TextStyle& style);

    double pixelSize() const { return m_pixelSize; }

    // For stock widgets: the nearest whole pixel size.
    QFont widgetFont() const;

    // Measured at the exact size.
    double advance(const QString& text) const;
    // The advance, or where the last glyph's ink ends when it reaches past it (an italic or a
    // "y" can overhang by a pixel): the width a widget needs so that nothing of the text is cut.
    double inkWidth(const QString& text) const;
    // How far the first glyph's ink reaches left of where the text starts (a "J" can by a
    // pixel), 0 when it does not: text drawn at a widget's left edge starts this far in.
    double leftOverhang(const QString& text) const;
    double ascent() const;
    double descent() const;
    double height() const; // ascent + descent
    QString elided(const QString& text, Qt::TextElideMode mode, double width) const;

    // Draws one line with its baseline's left end at `baseline`.
    void draw(QPainter& painter, QPointF baseline, const QString& text) const;

    // The face as loaded (at pixelSize() x magnification()).
    const QFont& loadedFont() const { return m_loaded; }
    int magnification() const { return m_magnification; }

    static QFont::Weight qtWeight(Tokens::FontWeight weight);

private:
    double m_pixelSize;
    int m_magnification;
    QFont m_loaded;
};
