// The sheet's motion: each tile aimed at where it rests (the develop, the hover, the chips), and
// the one clock that repaints the tiles on their way and the running tiles' sheen.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QSet>

#include <utility>

bool ContactSheetView::reducesMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

void ContactSheetView::aimTile(int index, bool reduces)
{
    const BatchItem& item = m_plan.items.at(index);
    const SheetTile::RunState state = m_states.value(item.id, SheetTile::RunState::developed);
    const SheetTile::Overlays o = overlaysOf(item, state);
    const bool hovered = m_hovered == index && m_pointerInside;
    const bool hasSizeLine = m_plan.sizeLines && m_plan.sizeLines->contains(item.id);
    SheetTile::Rest rest;
    rest.grey = SheetTile::inWork(state);
    rest.hovered = hovered;
    rest.zoomed = hovered && !m_plan.isSelecting;
    rest.labelled = hovered && !m_plan.isSelecting && !hasSizeLine;
    rest.chips = o.chips;
    m_motion.aim(item.id, rest, m_time.elapsed(), reduces);
    if (size_t(index) < m_aimed.size())
        m_aimed[size_t(index)] = true;
    if (o.chips)
        m_chipsShown.insert(item.id, {o.ownSettingsChip, o.savingChip ? item.savedPercent() : std::nullopt,
                                      o.changedSinceSaved});
}

void ContactSheetView::aimAll(bool reduces)
{
    // Only the tiles in view are aimed now; the others when they come into view. A plan while a
    // batch of thousands comes in then costs the few tiles shown, not every picture.
    m_aimed.assign(size_t(m_plan.items.size()), false);
    QSet<int> ids;
    ids.reserve(m_plan.items.size());
    for (const BatchItem& item : std::as_const(m_plan.items))
        ids.insert(item.id);
    m_motion.keepOnly(ids);
    if (m_chipsShown.size() > ids.size())
        m_chipsShown.removeIf([&ids](const auto& entry) { return !ids.contains(entry.key()); });
    aimInView(reduces);
}

void ContactSheetView::aimInView(bool reduces)
{
    const auto [first, last] = geometry().visibleRange(m_scroll);
    bool aimed = false;
    for (int i = first; i < last && i < int(m_aimed.size()); ++i) {
        if (!m_aimed[size_t(i)]) {
            aimTile(i, reduces);
            aimed = true;
        }
    }
    if (aimed)
        updateClock();
}

void ContactSheetView::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    const std::optional<int> was = std::exchange(m_hovered, index);
    for (const std::optional<int> i : {was, index})
        if (i && *i < m_plan.items.size())
            aimTile(*i, reducesMotion());
    updateClock();
    invalidateAll();
}

void ContactSheetView::updateChangingTiles()
{
    // Only the tiles that sweep or ease are painted again: a grid of a thousand pictures with
    // eight running repaints eight, not the whole sheet, on every tick. Those that arrived since
    // the last tick are still listed, for their last frame.
    // A running tile at rest changes only where its sheen was and where it is now.
    const QSet<int>& moving = m_motion.movingTiles();
    const bool sweeps = m_anyRunning && !reducesMotion();
    const qint64 was = std::exchange(m_sheenAt, m_time.elapsed());
    const auto [first, last] = geometry().visibleRange(m_scroll);
    for (int i = first; i < last; ++i) {
        const int id = m_plan.items.at(i).id;
        if (moving.contains(id)) {
            invalidate(tileRect(i).toAlignedRect());
        } else if (sweeps && m_states.value(id) == SheetTile::RunState::running) {
            const QRectF r = tileRect(i);
            invalidate(sheenBand(r, was).united(sheenBand(r, m_sheenAt)));
        }
    }
}

bool ContactSheetView::runningInView() const
{
    if (!m_anyRunning)
        return false;
    const auto [first, last] = geometry().visibleRange(m_scroll);
    for (int i = first; i < last && i < m_plan.items.size(); ++i)
        if (m_states.value(m_plan.items.at(i).id) == SheetTile::RunState::running)
            return true;
    return false;
}

void ContactSheetView::updateClock()
{
    // The sheen ticks only while a running tile is in view: a long strip's running tiles lie out
    // of it most of a batch.
    const bool sweeps = !reducesMotion() && runningInView();
    const bool needed = isVisible() && (m_motion.moving(m_time.elapsed()) || sweeps);
    if (needed && !m_clock.isActive())
        m_clock.start();
    else if (!needed && m_clock.isActive())
        m_clock.stop();
}
