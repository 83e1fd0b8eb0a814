/*
 * Paints one elided line of text, centred vertically, and reports a height that follows the text
 * scale. A new text needs a repaint but no new layout, since the height depends on the font alone.
 */
#include "BrevixUI/QueueList/NoMatchLine.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double padding = 24; // above and below

}

NoMatchLine::NoMatchLine(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("queue.noMatch"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A new text scale changes the height as well as the glyphs, so the layout is told too.
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

void NoMatchLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

QSize NoMatchLine::sizeHint() const
{
    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::regular, false, m_store);
    // A pixel size of 13 gives 18 + 48 = 66, and 26 gives 36 + 48 = 84.
    return QSize(0, int(std::ceil(18 * font.pixelSize() / 13 + 2 * padding)));
}

QSize NoMatchLine::minimumSizeHint() const
{
    return sizeHint();
}

void NoMatchLine::paintEvent(QPaintEvent*)
{
    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::regular, false, m_store);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(DesignEnvironment::values(this).colors()(QStringLiteral("text2")));
    // With ascent 12 and descent 4 in a height of 66, the baseline is 33 + 4 = 37.
    const double baseline = height() / 2.0 + (font.ascent() - font.descent()) / 2;
    font.draw(painter, QPointF(0, baseline), font.elided(m_text, Qt::ElideRight, width()));
}
