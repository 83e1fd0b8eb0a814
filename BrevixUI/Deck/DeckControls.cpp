/*
 * Draws the deck's hand-painted buttons and its one-line receipt. The base button keeps a size, a
 * paint function and a hover flag; the function reads colours and state at the moment of painting,
 * so a change of look needs only an update(). The overlay button builds its cross-fade on that,
 * driven by an animated property. The receipt places its dismiss button by hand and works out its
 * text room, hints and painting from the same current sizes, so those have to change together.
 */
#include "BrevixUI/Deck/DeckControls.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/ContactSheet/SheetTilePlan.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QAbstractAnimation>
#include <QPainter>

#include <cmath>

namespace {
const QString universalGlyph = QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");
}

void DeckPaint::symbol(QPainter& painter, const QString& name, QPointF centre, double size, Tokens::FontWeight weight,
                       const QColor& colour)
{
    SymbolImage::paintCentred(painter, name, centre, size, weight, colour);
}

// Tab focus alone keeps a click from taking the focus. `paint` may be empty and set later, as the
// overlay button does.
DeckButton::DeckButton(QSizeF size, Paint paint, QWidget* parent)
    : QAbstractButton(parent), m_size(size), m_paint(std::move(paint))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Tells a surrounding layout about the new size but does not resize the button; an owner without a
// layout does that itself, as the receipt does.
void DeckButton::setIdealSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    updateGeometry();
    update();
}

void DeckButton::setPaint(Paint paint)
{
    m_paint = std::move(paint);
    update();
}

QSize DeckButton::sizeHint() const
{
    return QSize(int(std::ceil(m_size.width())), int(std::ceil(m_size.height())));
}

void DeckButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_paint)
        m_paint(painter, *this);
    if (hasFocus())
        ControlPaint::focusRing(painter, QRectF(rect()), 4, DesignEnvironment::values(this).colors().accent());
}

void DeckButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeckButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

DeckOverlayButton::DeckOverlayButton(QWidget* parent)
    : DeckButton(QSizeF(side, side), {}, parent)
{
    // The cast holds because paintEvent passes the button itself. At a fade of 0.25 the old symbol
    // is painted at 0.75 and the new one over it at 0.25.
    setPaint([](QPainter& p, const DeckButton& b) {
        const auto& self = static_cast<const DeckOverlayButton&>(b);
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        const QRectF r(b.rect());
        if (b.isHovering())
            ControlPaint::fillRounded(p, r, 4, colours(QStringLiteral("controlRest")));
        const QColor ink = colours(b.isHovering() ? QStringLiteral("text1") : QStringLiteral("text3"));
        if (self.m_fade < 1 && !self.m_previous.isEmpty()) {
            p.setOpacity(1 - self.m_fade);
            DeckPaint::symbol(p, self.m_previous, r.center(), self.m_glyph, Tokens::FontWeight::medium, ink);
        }
        p.setOpacity(self.m_fade);
        DeckPaint::symbol(p, self.m_symbol, r.center(), self.m_glyph, Tokens::FontWeight::medium, ink);
        // The focus ring follows on this same painter and would otherwise take on the fade's
        // opacity.
        p.setOpacity(1);
    });
}

void DeckOverlayButton::setGlyphSide(double glyphSide)
{
    m_glyph = glyphSide;
    // Keeps the 11 points between glyph and square: a glyph of 16 gives 24 + 16 - 13 = 27.
    setIdealSize(QSizeF(side + glyphSide - glyph, side + glyphSide - glyph));
}

// A change during a running fade makes the symbol that was coming in the one going out, and the
// older one vanishes at once.
void DeckOverlayButton::setSymbol(const QString& name)
{
    if (name == m_symbol)
        return;
    m_previous = m_symbol;
    m_symbol = name;
    // Stopped first, or two animations would write symbolFade against each other.
    if (m_animation)
        m_animation->stop();
    // The first symbol has nothing to fade from, so it starts fully visible.
    m_fade = m_previous.isEmpty() ? 1 : 0;
    m_animation = Motion::animate(this, "symbolFade", 1.0, MotionSpec{fadeMs, QEasingCurve::InOutQuad},
                                  DesignEnvironment::values(this));
    update();
}

void DeckOverlayButton::setSymbolFade(double fade)
{
    m_fade = fade;
    update();
}

DeckReceiptView::DeckReceiptView(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    // It gives up room before the read-out and the buttons do.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_dismiss = new DeckButton(QSizeF(dismissSide, dismissSide), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        DeckPaint::symbol(p, QStringLiteral("xmark"), QRectF(b.rect()).center(), TextScale::glyphSide(11, m_store),
                          Tokens::FontWeight::semibold, colours(QStringLiteral("text3")));
    }, this);
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    PointerCursor::attach(m_dismiss, QCursor(Qt::PointingHandCursor));
    Tip::attach(m_dismiss, TipContent::exempt(universalGlyph), store);
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    m_dismiss->hide();
    // No layout holds the button, so its new size is applied here; resizeEvent sets its position.
    const auto sizeDismiss = [this] {
        m_dismiss->setIdealSize(QSizeF(dismissSideNow(), dismissSideNow()));
        m_dismiss->resize(m_dismiss->sizeHint());
    };
    sizeDismiss();
    // Font and sides are read from the store at each use, so a new text size needs only the button
    // resized, the hints asked again and a repaint.
    TextScale::follow(this, store, [this, sizeDismiss] {
        sizeDismiss();
        updateGeometry();
        update();
    });
}

double DeckReceiptView::iconSideNow() const
{
    return TextScale::glyphSide(iconSide, m_store);
}

double DeckReceiptView::dismissSideNow() const
{
    return TextScale::glyphButtonSide(dismissSide, 11, m_store);
}

UIFont DeckReceiptView::font() const
{
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
}

void DeckReceiptView::setText(const QString& text)
{
    // The comparison uses the one-line form, so texts that differ only in what oneLineName changes
    // count as the same. The accessible name keeps the whole line even when the painted one is
    // cut.
    const QString line = SheetTile::oneLineName(text);
    if (line == m_text)
        return;
    m_text = line;
    setAccessibleName(m_text);
    ContractProbe::tag(this, QStringLiteral("notice.bar"), m_text);
    updateGeometry();
    update();
}

void DeckReceiptView::setDismiss(std::function<void()> onDismiss)
{
    m_onDismiss = std::move(onDismiss);
    m_dismiss->setVisible(bool(m_onDismiss));
    updateGeometry();
}

double DeckReceiptView::textRoom() const
{
    // A width of 200 with a tick of 13 and a cross of 16 leaves 200 - 13 - 6 - 6 - 16 = 159. A
    // view narrower than its fixed parts yields zero, not a negative width.
    double room = width() - iconSideNow() - spacing;
    if (m_onDismiss)
        room -= spacing + dismissSideNow();
    return std::max(0.0, room);
}

QString DeckReceiptView::shownText() const
{
    return font().elided(m_text, Qt::ElideRight, textRoom());
}

QSize DeckReceiptView::sizeHint() const
{
    double w = iconSideNow() + spacing + std::ceil(font().advance(m_text));
    if (m_onDismiss)
        w += spacing + dismissSideNow();
    // The height counts the dismiss button even while there is none, so giving one does not make
    // the receipt taller.
    return QSize(int(std::ceil(w)), int(std::ceil(std::max(font().height(), dismissSideNow()))));
}

// Leaves out the text, so a layout may squeeze it to nothing while tick and cross keep their room:
// 13 + 6 + 16 = 35.
QSize DeckReceiptView::minimumSizeHint() const
{
    const double w = iconSideNow() + (m_onDismiss ? spacing + dismissSideNow() : 0);
    return QSize(int(w), sizeHint().height());
}

void DeckReceiptView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a view of 200 by 20, a cross of 16 lands at 184, 2. It is moved while hidden too.
    m_dismiss->move(int(width() - dismissSideNow()), int((height() - dismissSideNow()) / 2));
}

void DeckReceiptView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const double mid = height() / 2.0;
    const double icon = iconSideNow();
    DeckPaint::symbol(p, QStringLiteral("checkmark.circle"), QPointF(icon / 2, mid), icon, Tokens::FontWeight::medium,
                      colours(QStringLiteral("success")));
    const UIFont f = font();
    p.setPen(colours(QStringLiteral("text1")));
    // The offset turns the middle line into a baseline: with height 20, ascent 12 and descent 4 it
    // is 10 + 4 = 14, so the text fills 2 to 18.
    f.draw(p, QPointF(icon + spacing, mid + (f.ascent() - f.descent()) / 2), shownText());
}
