/*
 * Paints a button whose fill, glyph and words are all drawn by hand, with a hover amount from 0 to
 * 1 blending the two fill colours. The fade writes that amount through the hoverAmount property,
 * and paintEvent reads it by way of fillColor. setEditorAvailable switches the enabled state and
 * the tip, while changeEvent sees to the cursor and the hover amount. Measuring and painting share
 * the same fonts, so the width hint fits what is drawn.
 */
#include "BrevixUI/WatermarkChooser/WatermarkSetupButton.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QEvent>
#include <QPainter>

WatermarkSetupButton::WatermarkSetupButton(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setText(QString::fromUtf8(title));
    ContractProbe::tag(this, QStringLiteral("rail.watermark.setup"), QString::fromUtf8(title));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the button says what it does, in words")), store);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void WatermarkSetupButton::setEditorAvailable(bool available)
{
    // Sends the enabled change to changeEvent before the tip is attached, so only the tip is left
    // to do here.
    setEnabled(available);
    Tip::attach(this,
                available ? TipContent::exempt(QStringLiteral("the button says what it does, in words"))
                          : TipContent(QString::fromUtf8(unavailableTip)),
                store());
}

void WatermarkSetupButton::changeEvent(QEvent* event)
{
    RailButtonBase::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // The pointing hand only over a button that would act.
    PointerCursor::attach(this, isEnabled() ? std::optional<QCursor>(Qt::PointingHandCursor) : std::nullopt);
    // fillColor does not look at the enabled state, so without this a button disabled under the
    // pointer would keep its lifted fill.
    if (!isEnabled())
        setHoverAmount(0);
    update();
}

void WatermarkSetupButton::setHoverAmount(double amount)
{
    m_hover = amount;
    update();
}

QColor WatermarkSetupButton::fillColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    return Color::mix(colors(QStringLiteral("controlRest")), colors(QStringLiteral("rowLift")), m_hover);
}

UIFont WatermarkSetupButton::font() const
{
    // Replaces QWidget's font() for this class; sizeHint and paintEvent both take it from here, so
    // words are measured and drawn alike.
    return TextScale::appFont(textSize, Tokens::FontWeight::medium, false, store());
}

void WatermarkSetupButton::hoverDidChange()
{
    easeTowardsHover("hoverAmount", fadeMs);
}

QSize WatermarkSetupButton::sizeHint() const
{
    const double glyph = TextScale::appFont(glyphSize, Tokens::FontWeight::regular, false, store()).pixelSize();
    // The 24 is more than the 16 that paintEvent keeps free, so at this width the words are not
    // shortened: glyph 16 and words 130 give 176, which leaves 138 for the words.
    return {int(std::ceil(glyph + spacing + font().advance(text()) + 24)), int(buttonHeight)};
}

QSize WatermarkSetupButton::minimumSizeHint() const
{
    // Far narrower than the words, so a tight layout can shrink the button and leave the
    // shortening to paintEvent.
    return {int(buttonHeight), int(buttonHeight)};
}

void WatermarkSetupButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double base = isEnabled() ? 1 : Tokens::opacityDisabled;
    painter.setOpacity(base);
    const QRectF box(0, 0, width(), buttonHeight);
    ControlPaint::fillRounded(painter, box, radius, fillColor());
    const double glyph = TextScale::appFont(glyphSize, Tokens::FontWeight::regular, false, store()).pixelSize();
    const UIFont words = font();
    // Never negative: at the minimum width of 32 with a 16 px glyph, 32 - 16 - 6 - 16 is -6, so
    // the words get 0 and only the glyph is left.
    const double textWidth = std::min(words.advance(text()), std::max(0.0, box.width() - glyph - spacing - 16));
    // Glyph, gap and words are centred as one block, using the shortened width.
    const double left = box.center().x() - (glyph + spacing + textWidth) / 2;
    // QPainter's setOpacity replaces the earlier value, so the disabled dimming is multiplied in
    // again. A press dims the glyph and words but not the fill.
    painter.setOpacity(base * (isDown() ? 0.7 : 1));
    SymbolImage::paint(painter, QStringLiteral("plus.circle"), QRectF(left, box.center().y() - glyph / 2, glyph, glyph),
                       Tokens::FontWeight::regular, colors(QStringLiteral("text2")));
    ControlPaint::textLine(painter, words, QRectF(left + glyph + spacing, 0, textWidth, buttonHeight),
                           words.elided(text(), Qt::ElideRight, textWidth), colors(QStringLiteral("text1")), false);
    painter.setOpacity(1);
    if (hasFocus() && isEnabled())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}
