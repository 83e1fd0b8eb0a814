/*
 * Paints a fixed square in one of two ways, settled at construction by whether an icon was passed
 * in: that icon as it is, or a tile in the colours of the design environment. Those colours are
 * looked up again at each paint, so no theme is stored here. The shadow is set outside painting,
 * on show and on a change of parent, and goes with the drawn tile alone.
 */
#include "BrevixUI/About/AboutIcon.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Takes the scale as a percentage and keeps it as a factor from 1 to 2: 150 gives 1.5 and so a
// 72-point glyph, while 80 counts as 100.
AboutIcon::AboutIcon(std::optional<QIcon> installed, double textScalePercent, QWidget* parent)
    : QWidget(parent)
    , m_installed(std::move(installed))
    , m_textScale(std::clamp(textScalePercent, 100.0, 200.0) / 100.0)
{
    setObjectName(QStringLiteral("aboutIcon"));
    setFixedSize(edge, edge);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

double AboutIcon::glyphSize() const
{
    return glyphPoints * m_textScale;
}

void AboutIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, edge, edge);
    if (m_installed) {
        m_installed->paint(&painter, rect());
        return;
    }
    const EnvironmentValues values = DesignEnvironment::values(this);
    QPainterPath tile;
    tile.addRoundedRect(box, cornerRadius, cornerRadius);
    const QList<QColor> stops = BrevixTokens::saveGradientStops(values.designKitTheme.accent, BrevixTokens::ButtonState::rest);
    QLinearGradient gradient(QPointF(BrevixTokens::saveGradientStart.x() * edge, BrevixTokens::saveGradientStart.y() * edge),
                             QPointF(BrevixTokens::saveGradientEnd.x() * edge, BrevixTokens::saveGradientEnd.y() * edge));
    gradient.setColorAt(0, stops.value(0));
    // With a single colour the second stop falls back to the first and the tile is flat; value()
    // also keeps a short list from being read out of range.
    gradient.setColorAt(1, stops.value(1, stops.value(0)));
    painter.fillPath(tile, gradient);

    // The glyph may outgrow the tile at large text; it stays centred on it.
    const double glyph = glyphSize();
    SymbolImage::paint(painter, QStringLiteral("arrow.down.to.line"), QRectF((edge - glyph) / 2, (edge - glyph) / 2, glyph, glyph),
                       Tokens::FontWeight::regular, values.colors().onBrand());

    QPainterPath rim;
    // A 1-wide pen straddles its path, so the half-unit inset keeps the whole stroke inside the
    // tile, and the radius shrinks by the same half to stay concentric.
    rim.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.35 * 255)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rim);
}

// The environment is looked up from this widget, so a new parent can bring other shadow colours.
void AboutIcon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyShadow();
}

void AboutIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyShadow();
}

void AboutIcon::applyShadow()
{
    if (m_installed)
        return;
    Shadow::apply(this, DesignEnvironment::values(this).colors().shadow(Tokens::e2Shadow));
}
