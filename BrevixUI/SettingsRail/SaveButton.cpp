/*
 * Paints a wide button with a two-colour gradient, a thin inner border and a symbol and title
 * centred as one label. Hovering changes m_hoverAmount, from which fillStops() blends the colours
 * and fillGradient() spreads them over the box. Colours and fonts are looked up while painting,
 * but the shadow is set on the widget itself, so it has to be applied again when the environment
 * changes. The action is handed to the base class.
 */
#include "BrevixUI/SettingsRail/SaveButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "DesignKit/Look/PaintBands.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QColor mix(const QColor& from, const QColor& to, double amount)
{
    // Each channel, opacity included, moves in a straight line: from 0.2 to 0.6 at an amount of
    // 0.25 gives 0.3. The amount is not clamped here.
    const auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())), float(channel(from.alphaF(), to.alphaF())));
}

}

SaveButton::SaveButton(const QString& title, std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(buttonHeight));
    applyShadow();
    // The shadow's colour follows the scheme.
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] { applyShadow(); });
}

void SaveButton::applyShadow()
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    Shadow::apply(this, env.isDark() ? Tokens::e1Shadow.dark : Tokens::e1Shadow.light);
}

void SaveButton::setHoverAmount(double amount)
{
    m_hoverAmount = amount;
    // The colours are derived from the amount during painting, so each new amount needs a repaint
    // to be seen.
    update();
}

void SaveButton::hoverDidChange()
{
    easeTowardsHover("hoverAmount", hoverMs);
}

QList<QColor> SaveButton::fillStops() const
{
    const Tokens::Accent& accent = DesignEnvironment::values(this).designKitTheme.accent;
    const QList<QColor> rest = BrevixTokens::saveGradientStops(accent, BrevixTokens::ButtonState::rest);
    if (m_hoverAmount <= 0)
        return rest;
    const QList<QColor> hover = BrevixTokens::saveGradientStops(accent, BrevixTokens::ButtonState::hover);
    // Both states must supply at least two stops, as the first two of each are read by index. At
    // an amount of 1 the result is the hover pair.
    return {mix(rest[0], hover[0], m_hoverAmount), mix(rest[1], hover[1], m_hoverAmount)};
}

QLinearGradient SaveButton::fillGradient(const QRectF& rect, const QList<QColor>& stops)
{
    const auto at = [&rect](QPointF unit) {
        // The gradient's ends are given as fractions of the box and stretched to it: (1, 0.5) in a
        // box 200 by 30 at the origin becomes (200, 15).
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient gradient(at(BrevixTokens::saveGradientStart), at(BrevixTokens::saveGradientEnd));
    gradient.setColorAt(0, stops.value(0));
    // A list with a single stop uses it at both ends, which gives a flat fill instead of an unset
    // colour.
    gradient.setColorAt(1, stops.value(1, stops.value(0)));
    return gradient;
}

QColor SaveButton::borderTop(bool dark)
{
    // White, fainter in the dark scheme, while the black of the bottom edge is stronger there.
    return QColor::fromRgbF(1, 1, 1, dark ? 0.22f : 0.34f);
}

QColor SaveButton::borderBottom(bool dark)
{
    return QColor::fromRgbF(0, 0, 0, dark ? 0.28f : 0.14f);
}

QSize SaveButton::sizeHint() const
{
    const UIFont title = TextScale::appFont(titleSize, Tokens::FontWeight::semibold, false, store());
    const UIFont glyph = TextScale::appFont(symbolSize, Tokens::FontWeight::semibold, false, store());
    return {int(std::ceil(glyph.pixelSize() + spacing + title.advance(text()))), int(buttonHeight)};
}

QSize SaveButton::minimumSizeHint() const
{
    // The width may go down to 0 because painting shortens the title to the room it finds.
    return {0, int(buttonHeight)};
}

void SaveButton::changeEvent(QEvent* event)
{
    RailButtonBase::changeEvent(event);
    // The opacity used in painting depends on the enabled state, so a switch has to redraw the
    // button.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void SaveButton::paintEvent(QPaintEvent*)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const ThemedColor colors = env.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so fill, border and label dim together.
    painter.setOpacity(isEnabled() ? 1 : Tokens::opacityDisabled);

    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const QLinearGradient fill = fillGradient(box, fillStops());
    PaintBands::draw(painter, box, PaintBands::shapeRows, [&] { painter.fillPath(shape, fill); });
    // The inner border: light at the top, dark at the bottom, inside the shape.
    QLinearGradient border(box.topLeft(), box.bottomLeft());
    border.setColorAt(0, borderTop(env.isDark()));
    border.setColorAt(1, borderBottom(env.isDark()));
    const QRectF inset = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QBrush(border), 1));
    painter.setBrush(Qt::NoBrush);
    PaintBands::draw(painter, box, PaintBands::shapeRows,
                     [&] { painter.drawRoundedRect(inset, radius - 0.5, radius - 0.5); });

    // The label: symbol and title centred together, shortened if the title would not fit.
    const QColor ink = colors.onBrand();
    const UIFont title = TextScale::appFont(titleSize, Tokens::FontWeight::semibold, false, store());
    const double glyphSide = TextScale::appFont(symbolSize, Tokens::FontWeight::semibold, false, store()).pixelSize();
    // Both corner radii are kept clear of the label. In a very narrow box the difference would
    // turn negative, so it stops at 0.
    const double room = std::max(0.0, box.width() - 2 * radius - glyphSide - spacing);
    const QString shown = title.elided(text(), Qt::ElideRight, room);
    // Measured on the shortened title, so that a cut label is centred too. A symbol of 14, a gap
    // of 6 and a title of 80 make 100; in a box 200 wide the symbol starts at 50 and the title at
    // 70.
    const double labelWidth = glyphSide + spacing + title.advance(shown);
    const double left = box.center().x() - labelWidth / 2;
    SymbolImage::paint(painter, QString::fromLatin1(symbol), QRectF(left, box.center().y() - glyphSide / 2, glyphSide, glyphSide),
                       Tokens::FontWeight::semibold, ink);
    painter.setPen(ink);
    // Text is placed by its baseline: half the line's height up from the middle gives its top, and
    // the ascent leads down to the baseline.
    title.draw(painter, QPointF(left + glyphSide + spacing, box.center().y() - title.height() / 2 + title.ascent()), shown);

    // The accent's band would vanish on the accent's gradient: a keyline parts them.
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent(), {fillStops(), {}});
}
