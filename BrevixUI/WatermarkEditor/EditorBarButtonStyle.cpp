/*
 * Draws the flat text buttons of a bar from a style value that holds two colour functions, a
 * weight and a padding. The button asks those functions for colours at paint time, so a style
 * carries no fixed colour and can be made before a theme is known. Measuring and painting build
 * the same font from the style's weight, and the enabled state drives both the cursor and the
 * overall opacity.
 */
#include "BrevixUI/WatermarkEditor/EditorBarButtonStyle.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

EditorBarButtonStyle EditorBarButtonStyle::quiet()
{
    return {[](const ThemedColor& colors) { return colors(QStringLiteral("controlRest")); },
            [](const ThemedColor& colors) { return colors(QStringLiteral("text1")); }, Tokens::FontWeight::medium, 12};
}

EditorBarButtonStyle EditorBarButtonStyle::brand()
{
    return {[](const ThemedColor& colors) { return colors.brand(); },
            [](const ThemedColor& colors) { return colors.onBrand(); }, Tokens::FontWeight::semibold, 16};
}

EditorBarButton::EditorBarButton(const QString& title, EditorBarButtonStyle style, std::function<void()> action,
                                 DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_style(std::move(style))
{
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(EditorBarButtonStyle::exemption)), store);
    // No EnabledChange event reports the starting state, so the first cursor is set here.
    followEnabled();
}

QColor EditorBarButton::fillColor() const
{
    return m_style.fill(DesignEnvironment::values(this).colors());
}

QColor EditorBarButton::inkColor() const
{
    return m_style.ink(DesignEnvironment::values(this).colors());
}

QSize EditorBarButton::sizeHint() const
{
    const UIFont font = TextScale::appFont(EditorBarButtonStyle::textSize, m_style.weight, false, store());
    // Only the width follows the title and text scale; the height stays 32. With 16 of padding a
    // side, an advance of 40.2 gives 72.2, rounded up to 73.
    return {int(std::ceil(font.advance(text()) + 2 * m_style.padding)), int(EditorBarButtonStyle::height)};
}

void EditorBarButton::changeEvent(QEvent* event)
{
    // The base class handles the event first, whatever its type; only a change of the enabled
    // state matters here.
    RailButtonBase::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        followEnabled();
}

void EditorBarButton::followEnabled()
{
    PointerCursor::attach(this, QCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor));
}

void EditorBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF box(rect());
    painter.save();
    // setOpacity replaces the painter's opacity instead of multiplying it, so the product is
    // formed here. An enabled button held down fills at 1 * 0.85, and restore() brings the label
    // back to 1.
    painter.setOpacity(opacity() * fillOpacity());
    ControlPaint::fillRounded(painter, box, EditorBarButtonStyle::radius, fillColor());
    painter.restore();
    const UIFont font = TextScale::appFont(EditorBarButtonStyle::textSize, m_style.weight, false, store());
    const QString shown = font.elided(text(), Qt::ElideRight, std::max(0.0, box.width() - 2 * m_style.padding));
    painter.setPen(inkColor());
    font.draw(painter, QPointF(box.center().x() - font.advance(shown) / 2, box.center().y() - font.height() / 2 + font.ascent()),
              shown);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, EditorBarButtonStyle::radius, DesignEnvironment::values(this).colors().accent(),
                                {{fillColor()}, {}});
}
