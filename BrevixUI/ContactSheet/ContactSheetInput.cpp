// The sheet's input: clicks, the pointer's hover, the wheel, the keys that move the focus among the
// tiles, and the context menu; each reported through the sheet's actions.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContactSheet/StripWheel.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>


// Turns mouse, wheel, key and focus events into changes of the focused tile, the hovered tile and
// the scroll offset, and into calls of the sheet's actions. The focus is kept as a picture's id
// and looked up as an index when needed, since a new plan can move or drop the picture. Arrow keys
// pressed here and arrow presses carried by the plan both end in landOn, which focuses, reports
// and scrolls. A left press only records its position; the release acts on it.
void ContactSheetView::setFocusedID(std::optional<int> id)
{
    if (id == m_focusedID)
        return;
    m_focusedID = id;
    invalidateAll();
    // Assistive technology is told only if the picture is in the plan and the widget has the
    // keyboard; the child number is the tile's index.
    if (const int index = indexOfID(id); index >= 0 && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
    if (m_shown && m_actions.onFocusChange)
        m_actions.onFocusChange(id);
}

// The index must be valid in the current plan. The focus moves before the landing is reported, so
// the action already finds the new tile focused. The origin is empty when the move started from no
// tile.
void ContactSheetView::landOn(int index, std::optional<int> fromID, bool extend)
{
    const int id = m_plan.items.at(index).id;
    setFocusedID(id);
    if (m_actions.onArrowLanded)
        m_actions.onArrowLanded(id, fromID, extend);
    setScrollOffset(geometry().scrollToShow(index, m_scroll));
}

// Carries out the arrow press that came with the plan. The press is read but not cleared here, so
// every call acts on it again.
void ContactSheetView::applyArrowPress()
{
    if (!m_plan.arrowPress)
        return;
    // The ids are in plan order, so the landing's index fits the plan's items.
    QList<int> ids;
    ids.reserve(m_plan.items.size());
    for (const BatchItem& item : std::as_const(m_plan.items))
        ids.append(item.id);
    const std::optional<ContactSheet::ArrowLanding> landing =
        ContactSheet::landArrow(geometry(), ids, m_focusedID, m_plan.cursorID, m_plan.arrowPress->direction);
    if (landing)
        landOn(landing->index, landing->fromID, m_plan.arrowPress->extend);
}

// When there is no tile in that direction, step gives none and neither the focus nor the selection
// report changes.
void ContactSheetView::moveFocus(int fromIndex, TileMove move, bool extend)
{
    if (const std::optional<int> to = ContactSheet::step(geometry(), fromIndex, move))
        landOn(*to, m_plan.items.at(fromIndex).id, extend);
}

// The keyboard's counterpart of a plain click: in select mode it picks without extending, and it
// never opens the picture there, even if no pick action is set.
void ContactSheetView::activate(int index)
{
    const BatchItem& item = m_plan.items.at(index);
    if (m_plan.isSelecting) {
        if (m_actions.onPick)
            m_actions.onPick(item, false);
    } else if (m_actions.onOpen) {
        m_actions.onOpen(item);
    }
}

void ContactSheetView::clickTile(int index, Qt::KeyboardModifiers held)
{
    // A copy, because an action may lead to a new plan while it runs, which would leave a
    // reference into the old items dangling.
    const BatchItem item = m_plan.items.at(index);
    // The crop button, outside select mode.
    const SheetTile::Overlays o = overlaysOf(item, m_states.value(item.id));
    // Tested against the place of the press, not of the release, so the caller must clear that
    // place only after this call.
    if (o.cropButton && SheetTile::cropButtonCircle(tileRect(index)).contains(m_pressAt.value_or(QPointF()))) {
        m_actions.onCrop(item);
        return;
    }
    const SheetTile::Click click = SheetTile::click(held, m_plan.isSelecting, bool(m_actions.onModifiedOpen));
    switch (click.action) {
    case SheetTile::Click::Action::nothing: return;
    case SheetTile::Click::Action::open:
        if (m_actions.onOpen)
            m_actions.onOpen(item);
        return;
    case SheetTile::Click::Action::pick:
        if (m_actions.onPick)
            m_actions.onPick(item, click.extend);
        return;
    // Called without a check, so it relies on click choosing this case only when told above that
    // the action exists.
    case SheetTile::Click::Action::modifiedOpen: m_actions.onModifiedOpen(item, click.extend); return;
    }
}

void ContactSheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
}

void ContactSheetView::mouseMoveEvent(QMouseEvent* event)
{
    m_bar->reveal();
    const std::optional<int> hovered = indexAt(event->position());
    setHovered(hovered);
    // A strip shows the open hand everywhere, even over a tile; a grid shows the pointing hand
    // over tiles and the arrow between them.
    setCursor(geometry().strip ? Qt::OpenHandCursor : (hovered ? Qt::PointingHandCursor : Qt::ArrowCursor));
}

void ContactSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    // The tile under the press counts: pressed on tile 3 and released over tile 4, tile 3 is
    // focused and clicked.
    if (const std::optional<int> index = indexAt(*m_pressAt)) {
        setFocusedID(m_plan.items.at(*index).id);
        clickTile(*index, event->modifiers());
    }
    m_pressAt.reset();
}

void ContactSheetView::wheelEvent(QWheelEvent* event)
{
    // Only a strip scrolls itself; otherwise the ignored event goes on to the parent widget.
    if (!geometry().strip) {
        event->ignore();
        return;
    }
    // Positive wheel pixels move back: at offset 100, a turn of 30 asks for 70.
    setScrollOffset(m_scroll - StripWheel::pixels(*event));
    event->accept();
}

void ContactSheetView::keyPressEvent(QKeyEvent* event)
{
    // Negative when no tile has the focus or its picture has left the plan.
    const int focused = indexOfID(m_focusedID);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const TileMove move = event->key() == Qt::Key_Left    ? TileMove::left
                              : event->key() == Qt::Key_Right ? TileMove::right
                              : event->key() == Qt::Key_Up    ? TileMove::up
                                                              : TileMove::down;
        if (focused >= 0)
            moveFocus(focused, move, extend);
        else if (!m_plan.items.isEmpty())
            landOn(0, std::nullopt, extend); // a focus that left with its picture counts as none
        // Accepted even when nothing moved, at an edge or in an empty sheet, so the arrow does not
        // travel on to a parent.
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focused >= 0) {
            activate(focused);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        // The Menu key works alone but F10 needs Shift; plain F10 goes on to the base class. The
        // menu opens at the tile's centre, as there is no pointer position to use.
        if (focused >= 0 && (event->key() == Qt::Key_Menu || extend) && m_actions.menu) {
            const QRectF r = tileRect(focused);
            m_actions.menu(m_plan.items.at(focused), mapToGlobal(r.center().toPoint()));
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void ContactSheetView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Tab brings the keys to the grid with a tile to show them on: the cursor's, else the first.
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // A click is left out because the release picks its own tile. This sets the focus without
    // reporting an arrow landing.
    if (byTab && indexOfID(m_focusedID) < 0 && !m_plan.items.isEmpty()) {
        const int cursor = indexOfID(m_plan.cursorID);
        const int index = cursor >= 0 ? cursor : 0;
        setFocusedID(m_plan.items.at(index).id);
        setScrollOffset(geometry().scrollToShow(index, m_scroll));
    }
    invalidateAll(); // the focused tile's ring shows
}

void ContactSheetView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    invalidateAll();
    // A menu opened from the sheet keeps the tile's focus.
    if (event->reason() != Qt::PopupFocusReason)
        setFocusedID(std::nullopt);
}

void ContactSheetView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_pointerInside = true;
    // A tile met before the pointer was known to be inside rested unhovered.
    m_hovered.reset();
    // The inside flag must be set first, as aiming a tile counts it as hovered only then; the
    // reset above keeps setHovered from returning early on an unchanged index.
    setHovered(indexAt(event->position()));
    if (m_actions.onHover)
        m_actions.onHover(true);
}

void ContactSheetView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    // Aims the tile just left back to its unhovered rest.
    setHovered(std::nullopt);
    if (m_actions.onHover)
        m_actions.onHover(false);
}

void ContactSheetView::contextMenuEvent(QContextMenuEvent* event)
{
    // Keyboard requests are dropped here because keyPressEvent opens the menu for the focused
    // tile.
    if (event->reason() != QContextMenuEvent::Mouse || !m_actions.menu)
        return;
    if (const std::optional<int> index = indexAt(event->pos()))
        m_actions.menu(m_plan.items.at(*index), event->globalPos());
}
