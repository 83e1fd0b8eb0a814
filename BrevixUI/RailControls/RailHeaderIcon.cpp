/*
 * Keeps an icon button's square, colour, tip and spoken text in step with the text scale, the
 * hover and the open state. squareSide() derives the side from the store, sizeHint() hands it on,
 * and the widget is fixed to it, so layout and painting work on the same square. The tip carries
 * the open state, so setOpen() attaches it afresh on a change.
 */
#include "BrevixUI/RailControls/RailHeaderIcon.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>

RailHeaderIcon::RailHeaderIcon(const QString& symbol, const QString& help, bool isOpen, std::function<void()> action,
                               DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_symbol(symbol), m_help(help), m_isOpen(isOpen)
{
    setFixedSize(sizeHint());
    setAccessibleName(help);
    applyTip();
}

void RailHeaderIcon::setOpen(bool open)
{
    // An owner may report the same state repeatedly; the tip is then left as it is.
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    applyTip();
}

void RailHeaderIcon::applyTip()
{
    // The description is written after this call, so the help is what remains even if attaching
    // sets one of its own.
    Tip::attach(this, TipContent(m_help, std::nullopt, std::nullopt, m_isOpen), store());
    // The hint stays the help even while the tip is held back or hover words are off.
    setAccessibleDescription(m_help);
}

QColor RailHeaderIcon::glyphColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    // Worked out at each paint from the hover state, with no eased amount in between, so the
    // colour switches in one step.
    if (isHovering())
        return colors.accent();
    return colors(RailInkSurface::quietInkToken(RailInkSurface::of(this)));
}

double RailHeaderIcon::glyphSide() const
{
    return TextScale::glyphSide(glyphSize, store());
}

int RailHeaderIcon::squareSide() const
{
    return int(TextScale::glyphButtonSide(side, glyphSize, store()));
}

void RailHeaderIcon::textScaleDidChange()
{
    // A fixed size does not follow sizeHint() by itself, so it is set again for the new scale.
    setFixedSize(sizeHint());
    RailButtonBase::textScaleDidChange();
}

void RailHeaderIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.7 : 1);
    SymbolImage::paintCentred(painter, m_symbol, QRectF(rect()).center(), glyphSide(), Tokens::FontWeight::regular,
                              glyphColor());
    // Full opacity again, so a press dims the symbol but not the focus ring.
    painter.setOpacity(1);
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), 4, DesignEnvironment::values(this).colors().accent());
}
