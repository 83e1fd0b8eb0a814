/*
 * Prepares strings and colours for the notices and lays out wrapped text. One-line texts lose
 * their breaks, are elided to a width and then wrapped in direction marks, in that order; longer
 * texts go through Wrapped, which breaks them once in its constructor and afterwards answers
 * measurements and draws from that layout.
 */
#include "BrevixUI/Notices/NoticeText.h"

#include <QColorSpace>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace NoticeText {

QString oneLine(const QString& text)
{
    // Replaced one for one, so the length stays the same and a CR LF pair becomes two spaces.
    QString line = text;
    for (QChar& c : line) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return line;
}

QString isolated(const QString& text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE: overrides and embeddings opened inside
    // end at the closing mark.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString elidedLine(const UIFont& font, const QString& text, double width)
{
    // The marks go on after eliding, so the cut can't drop the closing one. A negative width, from
    // a row with no room left, counts as 0.
    return isolated(font.elided(oneLine(text), Qt::ElideMiddle, std::max(0.0, width)));
}

QString spoken(const QString& headline, const QString& explanation)
{
    return headline + QStringLiteral(". ") + explanation;
}

QColor bannerRed(const Theme& theme)
{
    QColor danger = theme.color(QStringLiteral("danger"), true);
    if (!danger.isValid())
        return Qt::black;
    // Palette colours are sRGB already; a colour of another model is taken to sRGB first.
    danger = danger.toRgb();
    // Scales the channels towards black and leaves the alpha alone: a red of 0.9 becomes 0.594.
    const double keep = 1 - 0.34;
    return QColor::fromRgbF(float(danger.redF() * keep), float(danger.greenF() * keep),
                            float(danger.blueF() * keep), danger.alphaF());
}

QColor dotColor(const Theme& theme)
{
    return theme.color(QStringLiteral("danger"), true);
}

QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

Wrapped::Wrapped(const UIFont& font, const QString& text, double width, double lineHeight)
    : m_layout(std::make_unique<QTextLayout>(text, font.loadedFont()))
    , m_lineHeight(lineHeight)
{
    // Every size the notices use is a whole number of pixels, so the loaded face is the font
    // at its real size.
    QTextOption option;
    // A long name without spaces still has to fit, so it may break inside a word when no word
    // boundary does.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    // createLine returns an invalid line once the text is used up, which ends the loop. The width
    // is kept at 1 or more.
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine())
        line.setLineWidth(std::max(1.0, width));
    m_layout->endLayout();
}

double Wrapped::width() const
{
    double widest = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        widest = std::max(widest, m_layout->lineAt(i).naturalTextWidth());
    return widest;
}

void Wrapped::draw(QPainter& painter, QPointF topLeft, const QColor& color) const
{
    painter.save();
    painter.setPen(color);
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        QTextLine line = m_layout->lineAt(i);
        const double boxTop = topLeft.y() + i * m_lineHeight;
        // Positions are written into the shared layout but worked out again on every draw, so the
        // same object can be drawn at another place. For line heights of 20, an 18 tall second
        // line starts 20 + 1 below the top.
        line.setPosition(QPointF(0, boxTop + (m_lineHeight - line.height()) / 2));
        line.draw(&painter, QPointF(topLeft.x(), 0));
    }
    painter.restore();
}

}
