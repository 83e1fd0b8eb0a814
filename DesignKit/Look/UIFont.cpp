/*
 * Turns a requested size into a face loaded at 1, 2, 4 or 8 times that size. The constructor
 * settles size, factor and face in that order. Measuring then reads the magnified face and divides
 * by the factor, and drawing shrinks the painter by it, so measured and painted lengths agree.
 */
#include "DesignKit/Look/UIFont.h"

#include "DesignKit/Look/PaintedTextLog.h"
#include "DesignKit/Look/ShapedLines.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sizes beyond any text on screen are held here, so a stray preference cannot ask for a font
// the size of a house.
constexpr double smallest = 1;
constexpr double largest = 512;

double usableSize(double size)
{
    // Clamping would let NaN through, so it is caught first; an infinite size also becomes 13, not
    // the largest size.
    if (!std::isfinite(size))
        return 13;
    return std::clamp(size, smallest, largest);
}

// The least of 1, 2, 4 and 8 that makes the size whole; sizes finer than an eighth of a pixel
// are rounded to one.
int magnificationFor(double size)
{
    // 11.25 gives 22.5 at factor 2 and 45 at factor 4, so 4 is returned. The tolerance absorbs
    // floating-point error in the product.
    for (int factor : {1, 2, 4, 8})
        if (std::abs(size * factor - std::round(size * factor)) < 1e-6)
            return factor;
    return 8;
}

QFont noto(int pixelSize, Tokens::FontWeight weight, double tracking)
{
    QFont f(QString::fromLatin1(UIFont::family));
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(UIFont::qtWeight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    // Hinting only in y keeps advances at their design widths, so magnified sizes and tracking
    // scale exactly.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}


}

// The factor is computed from m_pixelSize, so the class must declare the size before it. A size no
// factor makes whole is then rounded: 11.3 x 8 = 90.4 becomes 90, stored as 11.25.
UIFont::UIFont(double pixelSize, Tokens::FontWeight weight, bool monospacedDigits, double tracking)
    : m_pixelSize(usableSize(pixelSize)), m_magnification(magnificationFor(m_pixelSize))
{
    Q_UNUSED(monospacedDigits) // the face's default figures are already tabular
    m_pixelSize = std::round(m_pixelSize * m_magnification) / m_magnification;
    m_loaded = noto(int(std::lround(m_pixelSize * m_magnification)), weight,
                    std::isfinite(tracking) ? tracking * m_magnification : 0);
}

UIFont::UIFont(const Tokens::TextStyle& style)
    : UIFont(style.size, style.weight, style.tabular, style.tracking)
{
}

QFont::Weight UIFont::qtWeight(Tokens::FontWeight weight)
{
    switch (weight) {
    case Tokens::FontWeight::medium:
        return QFont::Medium;
    case Tokens::FontWeight::semibold:
        return QFont::DemiBold;
    case Tokens::FontWeight::regular:
        break;
    }
    return QFont::Normal;
}

QFont UIFont::widgetFont() const
{
    // Tracking was magnified with the face, so it is divided back for a font used at its plain
    // size.
    QFont f = m_loaded;
    f.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
    f.setLetterSpacing(QFont::AbsoluteSpacing, m_loaded.letterSpacing() / m_magnification);
    return f;
}

double UIFont::advance(const QString& text) const
{
    return QFontMetricsF(m_loaded).horizontalAdvance(text) / m_magnification;
}

double UIFont::inkWidth(const QString& text) const
{
    const QFontMetricsF metrics(m_loaded);
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right()) / m_magnification;
}

double UIFont::leftOverhang(const QString& text) const
{
    return std::max(0.0, -QFontMetricsF(m_loaded).tightBoundingRect(text).left()) / m_magnification;
}

double UIFont::ascent() const
{
    return QFontMetricsF(m_loaded).ascent() / m_magnification;
}

double UIFont::descent() const
{
    return QFontMetricsF(m_loaded).descent() / m_magnification;
}

double UIFont::height() const
{
    return ascent() + descent();
}

QString UIFont::elided(const QString& text, Qt::TextElideMode mode, double width) const
{
    // The face is magnified, so the available width must be too, or the text would be cut too
    // early.
    return QFontMetricsF(m_loaded).elidedText(text, mode, width * m_magnification);
}

void UIFont::draw(QPainter& painter, QPointF baseline, const QString& text) const
{
    painter.save();
    painter.setFont(m_loaded);
    // Moving before scaling keeps the baseline in the caller's units; the other way round its
    // coordinates would shrink as well.
    painter.translate(baseline);
    if (m_magnification != 1)
        painter.scale(1.0 / m_magnification, 1.0 / m_magnification);
    ShapedLines::drawAtOrigin(painter, text);
    // Logged before the restore, while the painter still has the scale that the magnified
    // rectangle is measured in.
    if (PaintedTextLog::isOpen() && !text.isEmpty())
        PaintedTextLog::add(painter, text, QFontMetricsF(m_loaded).tightBoundingRect(text), m_pixelSize);
    painter.restore();
}
