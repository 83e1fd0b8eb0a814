/*
 * Draws the search field's two buttons by hand on a shared base that handles keys, focus and the
 * spoken value. The field pushes state in through setPresence, setInk and setAccessibleValue, and
 * hears back through the clicked signal. Both paint into their current rect, so they follow
 * whatever size the field gives them.
 */
#include "BrevixUI/TopBar/SearchFieldButtons.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/TopBar/SearchFieldPlan.h"
#include "BrevixUI/TopBar/ValuedButtonAccessible.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

SearchFieldButton::SearchFieldButton(const QString& name, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent), m_store(store)
{
    ValuedButtonAccessible::install();
    setFocusPolicy(Qt::TabFocus); // a click never takes the keyboard from the text box
    setAccessibleName(name);
    // A starting size only: SearchField::placeChildren replaces it with one that follows the text
    // scale.
    setFixedSize(int(SearchFieldPlan::buttonSide), int(SearchFieldPlan::buttonSide));
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(SearchFieldPlan::glyphExemption)), store);
}

// The field sets this with each plan it applies, so an equal value is dropped and not announced
// again. The new value is stored before the event goes out, so assistive technology that asks in
// response reads the new one.
void SearchFieldButton::setAccessibleValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

void SearchFieldButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()
        && event->modifiers() == Qt::NoModifier) {
        // Must be set before click(), which emits clicked at once: SearchField::toggleFilter reads
        // it during that call. Auto-repeat is left out above, so holding Return does not open and
        // close the popover over and over.
        m_byKeyboard = true;
        if (key != Qt::Key_Space) { // Space presses on release, as every button does
            click();
            return;
        }
    }
    QAbstractButton::keyPressEvent(event);
}

void SearchFieldButton::mousePressEvent(QMouseEvent* event)
{
    // Without this reset, a mouse press after a keyboard press would still count as coming from
    // the keyboard.
    m_byKeyboard = false;
    QAbstractButton::mousePressEvent(event);
}

void SearchFieldButton::paintFocus(QPainter& painter, const QRectF& box, double radius) const
{
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, DesignEnvironment::values(this).colors().accent());
}

SearchClearButton::SearchClearButton(DefaultsStore& store, QWidget* parent)
    : SearchFieldButton(QString::fromLatin1(SearchFieldPlan::clearName), store, parent)
{
    setObjectName(QStringLiteral("toolbar.search.clear"));
}

void SearchClearButton::setPresence(double presence)
{
    m_presence = presence;
    update();
}

bool SearchClearButton::hitButton(const QPoint& pos) const
{
    // Measures from the middle of the pixel to the middle of the circle. At 16 wide the radius is
    // 8: the corner pixel (0, 0) lies 7.5 away on both axes, 112.5 against 64, and misses; (8, 0)
    // gives 0.25 + 56.25 = 56.5 and hits.
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    const double r = width() / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void SearchClearButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fade and press multiply: half faded in and held down gives 0.5 * 0.7 = 0.35. The opacity
    // goes back to 1 before the focus ring, which is drawn at full strength.
    painter.setOpacity(m_presence * (isDown() ? 0.7 : 1));
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors(QStringLiteral("text3")));
    painter.drawEllipse(box);
    const UIFont glyph = TextScale::appFont(SearchFieldPlan::clearGlyphSize, Tokens::FontWeight::semibold, false, store());
    ControlPaint::textLine(painter, glyph, box, QStringLiteral("\u00d7"), colors(QStringLiteral("panel")), true);
    painter.setOpacity(1);
    paintFocus(painter, box, box.width() / 2);
}

SearchFunnelButton::SearchFunnelButton(DefaultsStore& store, QWidget* parent)
    : SearchFieldButton(QString::fromLatin1(SearchFieldPlan::funnelName), store, parent)
{
    setObjectName(QStringLiteral("toolbar.search.filter"));
}

void SearchFunnelButton::setInk(const QColor& ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    update();
}

void SearchFunnelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = TextScale::appFont(SearchFieldPlan::symbolSize, Tokens::FontWeight::medium, false, store()).pixelSize();
    const QRectF box(rect());
    // Centers the symbol in the button: a 14 pixel symbol in a 20 pixel box leaves 3 on each side.
    const QRectF symbol(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.setOpacity(isDown() ? 0.7 : 1);
    SymbolImage::paint(painter, QStringLiteral("line.3.horizontal.decrease"), symbol, Tokens::FontWeight::medium, m_ink);
    painter.setOpacity(1);
    paintFocus(painter, box, 4);
}
