#include "BrevixUI/SettingsRail/RailTextLine.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RailTextLine::RailTextLine(const QString& text, Style style, Ink ink, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style), m_ink(ink), m_store(store)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void RailTextLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

UIFont RailTextLine::font() const
{
    const UIFont scaled = TextScale::appFont(m_style.size, m_style.weight, m_style.monospacedDigits, m_store);
    return UIFont(scaled.pixelSize(), m_style.weight, m_style.monospacedDigits, m_style.tracking);
}

QColor RailTextLine::inkColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    if (m_ink == Ink::quiet)
        return colors(RailInkSurface::quietInkToken(RailInkSurface::of(this)));
    return colors(QStringLiteral("text1"));
}

double RailTextLine::baseline(const UIFont& font, double height)
{
    // Centred in the line; in a line shorter than the font (large text in a fixed-height row) the
    // room given up comes from the leading above the letters, never from the tails below them.
    return std::min((height - font.height()) / 2 + font.ascent(), height - font.descent());
}

QSize RailTextLine::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.advance(m_text))), int(std::ceil(f.height()))};
}

QSize RailTextLine::minimumSizeHint() const
{
    // Narrower than its words it shortens them, down to the ellipsis alone.
    const UIFont f = font();
    return {int(std::ceil(std::min(f.advance(m_text), f.advance(QStringLiteral("…"))))), int(std::ceil(f.height()))};
}

void RailTextLine::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty())
        return;
    const UIFont f = font();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(inkColor());
    f.draw(painter, QPointF(0, baseline(f, height())), f.elided(m_text, Qt::ElideRight, width()));
}
