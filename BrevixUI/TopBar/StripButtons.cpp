/*
 * Draws and measures the strip's small buttons and decides which points count as being on them.
 * State flows one way: kind, enabled, hover and active go through StripLook::of, which gives
 * colour tokens and an opacity, and paintEvent turns those into fill, outline and ink. One hit
 * shape serves clicks, hover, a ring's outline and its focus ring, so a ring answers exactly where
 * it is drawn. The subclasses supply a label and starting state; the rest is shared.
 */
#include "BrevixUI/TopBar/StripButtons.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QEvent>
#include <QHoverEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using TopBars::Kind;

// A disabled glyph gets "text3" at 0.4 and no fill even when hovering is passed as true, while an
// enabled, hovered one gets "text1" at 1 with the fill. Words and rings do not look at enabled.
// ringToken stays empty for glyphs and words, which is how paintEvent knows to draw no outline.
StripLook StripLook::of(Kind kind, bool enabled, bool hovering, bool active)
{
    const QString text1 = QStringLiteral("text1");
    const QString text3 = QStringLiteral("text3");
    StripLook look;
    switch (kind) {
    case Kind::glyph:
        look.labelToken = !enabled ? text3 : hovering ? text1 : QStringLiteral("text2");
        look.labelOpacity = enabled ? 1 : 0.4;
        look.fill = enabled && hovering;
        break;
    case Kind::word:
        look.labelToken = hovering ? text1 : text3;
        look.fill = hovering;
        break;
    // Active counts like hover here, so an active ring keeps its stronger look after the pointer
    // has left.
    case Kind::ring:
        look.labelToken = hovering || active ? text1 : text3;
        look.ringToken = hovering || active ? text3 : QStringLiteral("borderStrong");
        break;
    }
    return look;
}

StripButton::StripButton(Kind kind, std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_kind(kind)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
    // The first cursor is set by hand, since neither a hover change nor an EnabledChange has
    // happened yet.
    updatePointer();
}

StripLook StripButton::look() const
{
    return StripLook::of(m_kind, isEnabled(), isHovering(), m_active);
}

void StripButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

UIFont StripButton::labelFont() const
{
    if (m_kind == Kind::ring)
        return TextScale::appFont(11, Tokens::FontWeight::semibold, false, store());
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, store());
}

// The cached size is keyed by text, loaded font and magnification, so a new word or text size
// misses and is measured again. Any further input to the measurement must join that key, or a
// stale size would be returned.
QSizeF StripButton::labelSize() const
{
    const UIFont font = labelFont();
    // A symbol is as tall and wide as its font's size.
    if (m_kind == Kind::glyph)
        return {font.pixelSize(), font.pixelSize()};
    // The strip is laid out again after every paced snapshot of a running batch; its words seldom
    // change, and shaping them each time was most of that layout's cost.
    if (!m_measured || m_measured->text != text() || m_measured->font != font.loadedFont()
        || m_measured->magnification != font.magnification())
        m_measured = Measured{text(), font.loadedFont(), font.magnification(), {font.advance(text()), font.height()}};
    return m_measured->size;
}

QSize StripButton::sizeHint() const
{
    const QSizeF label = labelSize();
    if (m_kind == Kind::word)
        return {int(std::ceil(label.width() + 16)), int(std::ceil(label.height() + 8))};
    // At least 4 clear around a symbol, so two glyphs side by side keep their gap at any text size.
    const double pad = m_kind == Kind::glyph ? 8 : 0;
    // A 13-pixel glyph gives 13 + 8 = 21 and is held at 24; a 20-pixel one gives 28. Width and
    // height are worked out apart, so a ring's box can be wider than it is tall, and hitShape then
    // takes the shorter side.
    return {int(std::ceil(std::max(minimumSide, label.width() + pad))),
            int(std::ceil(std::max(minimumSide, label.height() + pad)))};
}

QRectF StripButton::hitShape() const
{
    const QRectF box = rect();
    if (m_kind != Kind::ring)
        return box;
    // The circle is centred in the box: 30 x 24 gives a square 24 wide that starts at x = 3.
    const double side = std::min(box.width(), box.height());
    return QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

bool StripButton::contains(QPointF pos) const
{
    const QRectF shape = hitShape();
    if (m_kind != Kind::ring)
        return shape.contains(pos);
    QPainterPath circle;
    circle.addEllipse(shape);
    return circle.contains(pos);
}

bool StripButton::hitButton(const QPoint& pos) const
{
    // A whole-number position names a pixel, so its centre is tested. In a 24 x 24 ring, pixel (0,
    // 0) becomes (0.5, 0.5), about 16.3 from the centre and outside the radius of 12, so a click
    // there misses.
    return contains(QPointF(pos) + QPointF(0.5, 0.5));
}

bool StripButton::event(QEvent* event)
{
    // The hover state follows the hit shape: over a ring's corner the button is not under the
    // pointer.
    const bool result = RailButtonBase::event(event);
    // Set after the base class has handled the event, so the shape has the last word: a pointer
    // entering by a ring's corner leaves hover off until a move reaches the circle. HoverLeave is
    // left to the base class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)
        setHovering(contains(static_cast<QHoverEvent*>(event)->position()));
    return result;
}

void StripButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Words and rings take their hovered colours without checking enabled, so a button
        // disabled under the pointer would keep them if hover were not cleared here.
        if (!isEnabled())
            setHovering(false);
        updatePointer();
        update();
    }
    RailButtonBase::changeEvent(event);
}

void StripButton::hoverDidChange()
{
    updatePointer();
}

void StripButton::updatePointer()
{
    // A ring asks only while the pointer is over its circle; a disabled button never asks.
    const bool asks = isEnabled() && (m_kind != Kind::ring || isHovering());
    PointerCursor::attach(this, asks ? std::optional<QCursor>(Qt::PointingHandCursor) : std::nullopt);
}

void StripButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const StripLook l = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (l.fill)
        ControlPaint::fillRounded(painter, box, fillRadius, colors(QStringLiteral("controlRest")));
    const QRectF shape = hitShape();
    if (l.ringToken)
        ControlPaint::strokeInside(painter, shape, shape.width() / 2, 1, colors(*l.ringToken));

    // Set after the fill and outline, so only the label fades while pressed: 1 * 0.7 = 0.7. It
    // goes back to 1 before the focus ring, which must stay at full strength.
    painter.setOpacity(l.labelOpacity * (isDown() ? pressedOpacity : 1));
    const QColor ink = colors(l.labelToken);
    if (m_kind == Kind::glyph) {
        const double side = labelFont().pixelSize();
        SymbolImage::paintCentred(painter, m_symbol, box.center(), side, Tokens::FontWeight::medium, ink);
    } else {
        ControlPaint::textLine(painter, labelFont(), box, text(), ink, true);
    }
    painter.setOpacity(1);
    if (hasFocus())
        ControlPaint::focusRing(painter, m_kind == Kind::ring ? shape : box,
                                m_kind == Kind::ring ? shape.width() / 2 : fillRadius, colors.accent());
}

StripGlyphButton::StripGlyphButton(const QString& symbol, bool enabled, std::function<void()> action,
                                   DefaultsStore& store, QWidget* parent)
    : StripButton(Kind::glyph, std::move(action), store, parent)
{
    m_symbol = symbol;
    // Starting disabled raises EnabledChange, which takes back the hand cursor the base
    // constructor asked for.
    setEnabled(enabled);
}

void StripGlyphButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    // A repaint is enough: a glyph's size comes from its font alone, so a new symbol never moves
    // its neighbours.
    update();
}

StripWordButton::StripWordButton(const QString& text, std::function<void()> action, DefaultsStore& store,
                                 QWidget* parent)
    : StripButton(Kind::word, std::move(action), store, parent)
{
    setText(text);
}

StripRingButton::StripRingButton(const QString& text, bool active, std::function<void()> action, DefaultsStore& store,
                                 QWidget* parent)
    : StripButton(Kind::ring, std::move(action), store, parent)
{
    setText(text);
    setActive(active);
}
