#include "BrevixUI/WatermarkEditor/LogoBadge.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

LogoBadge::LogoBadge(const QString& text, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_store(store)
{
    setAccessibleName(text);
    setFixedHeight(badgeHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void LogoBadge::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

UIFont LogoBadge::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::semibold, false, m_store);
}

QSize LogoBadge::sizeHint() const
{
    return {int(std::ceil(font().advance(m_text) + 2 * sidePadding)), badgeHeight};
}

void LogoBadge::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ControlPaint::fillRounded(painter, QRectF(rect()), radius, colors(QStringLiteral("well")));
    const UIFont f = font();
    painter.setPen(colors(QStringLiteral("text2")));
    const double baseline = (height() - f.height()) / 2 + f.ascent();
    f.draw(painter, QPointF(sidePadding, baseline), f.elided(m_text, Qt::ElideRight, width() - 2 * sidePadding));
}
