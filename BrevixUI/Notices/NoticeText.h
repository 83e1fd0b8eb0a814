// Texts of the notices: folder names and reasons come from the disk and the decoders, so they may
// be any length and carry line breaks or direction controls. A one-line text shows a break as a
// space and sits in its own left-to-right isolate, so nothing inside can flip the rest of the row;
// a wrapped text is laid out into lines of a fixed height. Colours shared by the notices.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace NoticeText {

// Every kind of line or paragraph break as a space.
QString oneLine(const QString& text);
// The text inside a left-to-right isolate, so its direction controls end with it.
QString isolated(const QString& text);
// One line of at most `width`, elided in the middle, ready to draw.
QString elidedLine(const UIFont& font, const QString& text, double width);
// What the notice says to assistive technology: the headline, ". " and the explanation.
QString spoken(const QString& headline, const QString& explanation);

// The banner's red: "danger" as the dark scheme has it, in sRGB (black when it cannot be
// converted), its red, green and blue times 0.66; the alpha as it was.
QColor bannerRed(const Theme& theme);
// The fail block's dot: "danger" as the dark scheme has it, whatever the window's scheme.
QColor dotColor(const Theme& theme);
// White at `opacity`.
QColor white(double opacity);

// A text broken into lines no wider than a width, each line `lineHeight` tall.
class Wrapped
{
public:
    Wrapped(const UIFont& font, const QString& text, double width, double lineHeight);
    int lineCount() const { return m_layout->lineCount(); }
    double height() const { return lineCount() * m_lineHeight; }
    // The widest line.
    double width() const;
    // Each line centred in its line box, the first box's top-left at `topLeft`.
    void draw(QPainter& painter, QPointF topLeft, const QColor& color) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    double m_lineHeight;
};

}
