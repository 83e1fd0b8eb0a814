/*
 * Turns pointer, wheel and context-menu events on the strip into hover state, scrolling and calls
 * to the owner's actions. A mouse move finds the tile under the pointer and hands it to
 * setHovered, which seeds m_lift and starts the clock that runs stepLift; painting then reads
 * those lifts. A press only stores its position in m_pressAt, and the release turns it into a
 * removal, a pick or an open. Hit tests use geometry() with the current m_scroll.
 */
#include "BrevixUI/Filmstrip/FilmstripView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContactSheet/StripWheel.h"
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>

using namespace Filmstrip;

void FilmstripView::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    // stepLift walks only the entries already in m_lift, so a newly hovered tile needs one at 0 to
    // rise from. A tile still sinking keeps its value and turns round from there.
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_lift.contains(m_items.at(i).id) && i == index)
            m_lift.insert(m_items.at(i).id, 0);
    // With reduced motion the lift jumps straight to 0 or 1, and the clock is not started.
    if (DesignEnvironment::values(this).reduceMotion) {
        m_lift.clear();
        if (index)
            m_lift.insert(m_items.at(*index).id, 1);
    } else if (!m_liftClock.isActive()) {
        m_liftClock.start();
    }
    updateRegions();
    update();
}

void FilmstripView::stepLift()
{
    // Ease each tile toward its target over 0.12 s.
    const double step = double(liftTickMs) / hoverMs;
    const std::optional<int> hoveredID = m_hovered ? std::optional<int>(m_items.at(*m_hovered).id) : std::nullopt;
    bool moving = false;
    for (auto it = m_lift.begin(); it != m_lift.end();) {
        const double target = it.key() == hoveredID ? 1 : 0;
        double& value = it.value();
        value = target > value ? std::min(target, value + step) : std::max(target, value - step);
        if (value != target)
            moving = true;
        // Painting reads a missing entry as 0, so a tile that has sunk back can be dropped. The
        // hovered tile keeps its entry at 1.
        if (value == 0 && target == 0)
            it = m_lift.erase(it);
        else
            ++it;
    }
    if (!moving)
        m_liftClock.stop();
    update();
}

void FilmstripView::updateRegions()
{
    placeTickProbes();
    PaintedRegions* regions = PaintedRegions::of(this);
    if (!regions)
        return;
    QList<PaintedRegion> list;
    // During a pan the list stays empty and replaces the tile and remove regions set before.
    if (!m_panning) {
        const auto [first, last] = geometry().visibleRange(m_scroll, rowWidth());
        for (int i = first; i < last; ++i) {
            const BatchItem& item = m_items.at(i);
            const QRectF r = geometry().tileRect(i, m_scroll);
            list.append({QStringLiteral("tile.%1").arg(item.id), r, QCursor(Qt::PointingHandCursor), 0,
                         TipContent(oneLine(item.fileName)), PointerCensus::Kind::button});
            if (m_hovered == i && m_actions.onRemove)
                list.append({QStringLiteral("remove.%1").arg(item.id), removeRect(r), QCursor(Qt::PointingHandCursor), 1,
                             TipContent::exempt(universalGlyph), PointerCensus::Kind::button});
        }
    }
    regions->setRegions(list);
}

void FilmstripView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
}

void FilmstripView::mouseMoveEvent(QMouseEvent* event)
{
    m_bar->reveal();
    setHovered(geometry().indexAt(event->position(), m_scroll));
}

void FilmstripView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    // The press position decides the tile, not where the button came up. A pan resets m_pressAt,
    // so the release that ends a drag has already returned.
    const QPointF at = *m_pressAt;
    m_pressAt.reset();
    const std::optional<int> index = geometry().indexAt(at, m_scroll);
    if (!index)
        return;
    // A copy, so the item outlives a callback that replaces m_items through setItems.
    const BatchItem item = m_items.at(*index);
    if (m_actions.onRemove && m_hovered == index && removeRect(geometry().tileRect(*index, m_scroll)).contains(at)) {
        m_actions.onRemove(item);
        return;
    }
    const Click click = Filmstrip::click(event->modifiers(), bool(m_actions.onModifiedPick));
    switch (click.action) {
    case Click::Action::nothing: return;
    case Click::Action::pick: m_actions.onModifiedPick(item, click.extend); return;
    case Click::Action::open:
        if (m_actions.onOpen)
            m_actions.onOpen(item);
        return;
    }
}

void FilmstripView::wheelEvent(QWheelEvent* event)
{
    setScrollOffset(m_scroll - StripWheel::pixels(*event));
    // Accepted even when the offset is already at an end, so the wheel does not go on to scroll a
    // parent widget.
    event->accept();
}

void FilmstripView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(std::nullopt);
}

void FilmstripView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_actions.menu)
        return;
    // The widget position finds the tile, the global one places the menu. A point between tiles
    // opens none.
    if (const std::optional<int> index = geometry().indexAt(event->pos(), m_scroll))
        m_actions.menu(m_items.at(*index), event->globalPos());
}
