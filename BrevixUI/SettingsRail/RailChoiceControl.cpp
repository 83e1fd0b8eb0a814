/*
 * Translates pointer, keyboard and accessibility input into choice indices and sends every press
 * through pressChoice(), which has the subclass write the value and then reads the selection back.
 * The hovered choice, the mouse press and the keyboard position are kept apart, so none of them
 * changes another. Geometry comes from the subclass's choiceRects(), used for hit testing, for the
 * census regions and for accessibility alike, so what is painted should follow the same
 * rectangles.
 */
#include "BrevixUI/SettingsRail/RailChoiceControl.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "DesignKit/Look/UIFont.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

RailChoiceControl::RailChoiceControl(const QString& label, const QStringList& words, DefaultsStore& store,
                                     QWidget* parent)
    : QWidget(parent), m_label(label), m_words(words), m_store(store), m_regions(PaintedRegions::attach(this, store))
{
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownsArrowKeys", true); // the window's arrows and Space leave it its keys
    setAttribute(Qt::WA_Hover);
    setAccessibleName(label);
    TextScale::follow(this, store, [this] {
        updateGeometry();
        refreshRegions();
        update();
    });
}

UIFont RailChoiceControl::wordFont(double size) const
{
    return TextScale::appFont(size, Tokens::FontWeight::medium, false, m_store);
}

void RailChoiceControl::setWords(const QStringList& words)
{
    m_words = words;
    m_hover.clear();
    m_under = -1;
    m_pressed = -1;
    // With focus the keyboard goes to the selection, else to the first choice, or to -1 when there
    // are none. selectedIndex() is asked at this point, so the subclass must already hold the
    // options that match the new words.
    m_cursor = hasFocus() ? selectedIndex().value_or(words.isEmpty() ? -1 : 0) : -1;
    update();
}

void RailChoiceControl::selectionDidChange()
{
    const std::optional<int> selected = selectedIndex();
    if (m_toldSelection == selected)
        return;
    m_toldSelection = selected;
    update();
    // A state change travels in its own event type, which says which state changed.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent changed(this, checked);
    QAccessible::updateAccessibility(&changed);
}

QRect RailChoiceControl::choiceRect(int index) const
{
    // An index out of range gives an empty rectangle. Fractions grow outwards to whole pixels: a
    // choice from 10.4 to 20.2 is reported as 10 to 21.
    return choiceRects().value(index).toAlignedRect();
}

void RailChoiceControl::pressChoice(int index)
{
    // The keyboard passes its position unchecked, and that is -1 when there are no choices, so the
    // range is tested here.
    if (!isEnabled() || index < 0 || index >= choiceCount())
        return;
    writeChoice(index);
    // Read back from the owner after the write, so the control shows what the owner really kept,
    // not what was pressed.
    selectionDidChange();
}

void RailChoiceControl::hoverEntered(int index)
{
    if (m_hover.enter(index)) {
        update();
        hoverDidChange();
    }
}

void RailChoiceControl::hoverLeft(int index)
{
    if (m_hover.leave(index)) {
        update();
        hoverDidChange();
    }
}

void RailChoiceControl::refreshRegions()
{
    QList<PaintedRegion> regions;
    const QList<QRectF> rects = choiceRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        PaintedRegion region;
        // Ids go by position, so the same id can stand for another choice after setWords().
        region.id = QStringLiteral("choice.%1").arg(i);
        region.rect = rects[i];
        region.tip = TipContent::exempt(exemption());
        region.control = PointerCensus::Kind::button;
        regions.append(region);
    }
    // Buttons inside a choice come first: the census answers for a point with the first region
    // that holds it.
    m_regions->setRegions(extraRegions() + regions);
}

int RailChoiceControl::choiceAt(QPointF point) const
{
    const QList<QRectF> rects = choiceRects();
    // Edges count as inside, so on an edge shared by two choices the earlier one wins; a point in
    // a gap gives -1.
    for (qsizetype i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return int(i);
    return -1;
}

void RailChoiceControl::pointerAt(std::optional<QPointF> point)
{
    const int under = point && isEnabled() ? choiceAt(*point) : -1;
    if (under != m_under) {
        // Going from choice 1 to choice 2 clears the first claim and then makes the second, so
        // hoverDidChange() runs twice, the first time with nothing hovered.
        if (m_under >= 0)
            hoverLeft(m_under);
        if (under >= 0)
            hoverEntered(under);
        m_under = under;
    }
    // Out of the control altogether, no choice can still be under the pointer.
    if (!point && m_hover.clear()) {
        update();
        hoverDidChange();
    }
}

bool RailChoiceControl::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        pointerAt(static_cast<QHoverEvent*>(event)->position());
        break;
    case QEvent::HoverLeave:
        pointerAt(std::nullopt);
        break;
    case QEvent::EnabledChange:
        // A change either way drops the hover; after enabling, the next pointer move finds the
        // choice again.
        pointerAt(std::nullopt);
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RailChoiceControl::mousePressEvent(QMouseEvent* event)
{
    // Another button resets the pressed choice, which cancels a left press under way.
    m_pressed = event->button() == Qt::LeftButton ? choiceAt(event->position()) : -1;
    event->accept();
}

void RailChoiceControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and reset before pressing, as the write runs the owner's code, which may change this
    // control. Releasing over another choice or a gap presses nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && choiceAt(event->position()) == pressed)
        pressChoice(pressed);
    event->accept();
}

void RailChoiceControl::keyPressEvent(QKeyEvent* event)
{
    const int last = choiceCount() - 1;
    std::optional<int> next;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Steps follow the screen: Right adds 1 from left to right and takes 1 away from right to
        // left, and Left does the reverse.
        const int step = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight) ? 1 : -1;
        // The ends do not wrap around. The upper bound is held at 0 without choices, because
        // std::clamp needs it to be no less than the lower one.
        next = std::clamp(m_cursor + step, 0, std::max(0, last));
        break;
    }
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressChoice(m_cursor);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Without choices End has set next to -1 and the others 0, neither of which is a place to go.
    if (last < 0)
        return;
    if (*next != m_cursor) {
        m_cursor = *next;
        update();
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(m_cursor);
        QAccessible::updateAccessibility(&moved);
    }
    // Segments choose as the keyboard moves; elsewhere Space and Return choose.
    if (arrowsChoose() && selectedIndex() != m_cursor)
        pressChoice(m_cursor);
}

void RailChoiceControl::focusInEvent(QFocusEvent* event)
{
    // Each arrival starts from the current selection, not from where the keyboard was last time.
    m_cursor = selectedIndex().value_or(choiceCount() > 0 ? 0 : -1);
    update();
    QWidget::focusInEvent(event);
}

void RailChoiceControl::focusOutEvent(QFocusEvent* event)
{
    // The position is kept; the ring goes because showsFocusOn() also asks for focus.
    update();
    QWidget::focusOutEvent(event);
}

void RailChoiceControl::resizeEvent(QResizeEvent* event)
{
    // The rectangles depend on the width, so regions from the old size would no longer lie over
    // the choices.
    refreshRegions();
    QWidget::resizeEvent(event);
}
