/*
 * Measures and paints one run of text in two weights through a single routine, layOut, so that the
 * height promised to the parent layout and the lines painted come from the same wrapping. layOut
 * works at the font's magnified size; heightForWidth divides its result back, and paintEvent
 * scales the painter down by the same factor. Changes of words or text scale ask for both new
 * geometry and a repaint, since either can alter the number of lines.
 */
#include "BrevixUI/SettingsRail/RailHint.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

RailHint::RailHint(const QString& text, std::optional<QString> strong, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_strong(std::move(strong)), m_store(store)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text + m_strong.value_or(QString()));
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void RailHint::setHint(const QString& text, std::optional<QString> strong)
{
    if (text == m_text && strong == m_strong)
        return;
    m_text = text;
    m_strong = std::move(strong);
    setAccessibleName(m_text + m_strong.value_or(QString()));
    updateGeometry();
    update();
}

// Takes only the pixel size from the scaled font and builds a new one from it, because the
// tracking has to be given at construction.
UIFont RailHint::font(Tokens::FontWeight weight) const
{
    const UIFont scaled = TextScale::appFont(size, weight, true, m_store);
    return UIFont(scaled.pixelSize(), weight, true, tracking);
}

// Fills the given layout for a width in widget units. With a magnification of 2, a width of 200 is
// laid out as 400, and all the resulting positions are doubled too.
void RailHint::layOut(QTextLayout& layout, double width, const QColor& quiet, const QColor& strong) const
{
    const UIFont regular = font();
    const UIFont semibold = font(Tokens::FontWeight::semibold);
    const int magnification = regular.magnification();
    const QString whole = m_text + m_strong.value_or(QString());
    layout.setText(whole);
    layout.setFont(regular.loadedFont());
    QTextCharFormat quietFormat;
    quietFormat.setFont(regular.loadedFont());
    quietFormat.setForeground(quiet);
    QTextCharFormat strongFormat;
    strongFormat.setFont(semibold.loadedFont());
    strongFormat.setForeground(strong);
    QList<QTextLayout::FormatRange> formats;
    // The ranges count characters in the joined string: a hint of 10 and a strong part of 4 give 0
    // to 10 and 10 to 14. An empty part gets no range.
    if (!m_text.isEmpty())
        formats.append({0, int(m_text.size()), quietFormat});
    if (m_strong && !m_strong->isEmpty())
        formats.append({int(m_text.size()), int(m_strong->size()), strongFormat});
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineHeight = regular.height() * magnification;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, so that a widget with no width yet still gets a valid line width.
        line.setLineWidth(std::max(1.0, width * magnification));
        line.setPosition(QPointF(0, y));
        // Each line takes at least the regular font's height, and more when its own glyphs are
        // taller, so lines do not overlap.
        y += std::max(lineHeight, line.height());
    }
    layout.endLayout();
}

int RailHint::lineCountFor(double width) const
{
    QTextLayout layout;
    // The colours are left empty because only the line breaks matter here; heightForWidth does the
    // same.
    layOut(layout, width, {}, {});
    return std::max(1, layout.lineCount());
}

int RailHint::heightForWidth(int width) const
{
    QTextLayout layout;
    layOut(layout, width, {}, {});
    // The layout's height is magnified but the padding is not, so only the first is divided: 26 at
    // a magnification of 2 gives 4 + 13 = 17.
    const double magnified = layout.lineCount() ? layout.boundingRect().height() : font().height() * font().magnification();
    return int(std::ceil(topPadding + magnified / font().magnification()));
}

QSize RailHint::sizeHint() const
{
    // On one line when given the room; the layout narrows it and asks heightForWidth.
    const UIFont regular = font();
    const double wide = regular.advance(m_text) + font(Tokens::FontWeight::semibold).advance(m_strong.value_or(QString()));
    const int width = int(std::ceil(wide));
    return {width, heightForWidth(std::max(1, width))};
}

QSize RailHint::minimumSizeHint() const
{
    // Any width will do, but there must be room for one line under the padding.
    return {0, int(std::ceil(topPadding + font().height()))};
}

void RailHint::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QTextLayout layout;
    // Uses the same width that heightForWidth is asked about, so the painted lines break where
    // they were measured.
    layOut(layout, width(), colors(RailInkSurface::quietInkToken(RailInkSurface::of(this))), colors(QStringLiteral("text1")));
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moved before scaling, so the padding stays 4 in widget units whatever the magnification.
    painter.translate(0, topPadding);
    const double magnification = font().magnification();
    if (magnification != 1)
        painter.scale(1.0 / magnification, 1.0 / magnification);
    layout.draw(&painter, QPointF(0, 0));
}
