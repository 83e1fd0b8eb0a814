/*
 * Shows one line of text that is cut to the widget's width when painted, while the full text is
 * kept for measuring. The font is built anew from the style and the stored text scale on each
 * request, so hints and painting follow the current scale.
 */
#include "BrevixUI/SettingsRail/RailTextLine.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RailTextLine::RailTextLine(const QString& text, Style style, Ink ink, DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(text, Speech::silent, store, parent), m_style(style), m_ink(ink)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

UIFont RailTextLine::font() const
{
    const UIFont scaled = TextScale::appFont(m_style.size, m_style.weight, m_style.monospacedDigits, store());
    // The scaled font is only asked for its size; it is rebuilt here because the tracking has to
    // be added.
    return UIFont(scaled.pixelSize(), m_style.weight, m_style.monospacedDigits, m_style.tracking);
}

QColor RailTextLine::inkColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    if (m_ink == Ink::quiet)
        return colors(RailInkSurface::quietInkToken(RailInkSurface::of(this)));
    return colors(QStringLiteral("text1"));
}

QString RailTextLine::shown() const
{
    return font().elided(text(), m_style.elide, width());
}

QSize RailTextLine::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.inkWidth(text()))), int(std::ceil(f.height()))};
}

QSize RailTextLine::minimumSizeHint() const
{
    // Narrower than its words it shortens them, down to the ellipsis alone.
    const UIFont f = font();
    // Words narrower than the ellipsis ask only for their own width, so an empty text asks for 0.
    return {int(std::ceil(std::min(f.advance(text()), f.advance(QStringLiteral("…"))))), int(std::ceil(f.height()))};
}

void RailTextLine::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintLine(painter, font(), rect(), shown(), inkColor());
}
