/*
 * Paints a short text on a rounded plate and sizes itself to fit that text. The size hint and the
 * painting use the same font() and side padding, so the two have to change together or the text
 * would be cut or sit loose.
 */
#include "BrevixUI/WatermarkEditor/LogoBadge.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

LogoBadge::LogoBadge(const QString& text, DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(text, Speech::asText, store, parent)
{
    setFixedHeight(badgeHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

UIFont LogoBadge::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::semibold, false, store());
}

QSize LogoBadge::sizeHint() const
{
    // Rounded up so a fraction of a point doesn't shorten the text: an advance of 23.4 plus 12 of
    // padding gives 36, which leaves 24 for the text.
    return {int(std::ceil(font().advance(text()) + 2 * sidePadding)), badgeHeight};
}

void LogoBadge::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ControlPaint::fillRounded(painter, QRectF(rect()), radius, colors(QStringLiteral("well")));
    const UIFont f = font();
    const QRectF box(sidePadding, 0, width() - 2 * sidePadding, height());
    paintLine(painter, f, box, f.elided(text(), Qt::ElideRight, box.width()), colors(QStringLiteral("text2")));
}
