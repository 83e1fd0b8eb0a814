/*
 * Keeps five eased values for each picture id and moves them towards the tile's latest resting
 * state. aim() records the new state and starts the values that differ, at() reads them for a
 * given time, and moving() drops finished tiles from the set that keeps the clock running. All
 * calls must use times from the same clock. keepOnly() has to follow a round of aim() over every
 * picture, because it compares only sizes before deciding that nothing left.
 */
#include "BrevixUI/ContactSheet/TileMotion.h"

#include <QEasingCurve>

#include <algorithm>
#include <utility>

namespace SheetTile {

namespace {

double onOff(bool on)
{
    return on ? 1 : 0;
}

}

void TileMotion::aim(int id, const Rest& rest, qint64 now, bool reduceMotion)
{
    const auto found = m_tiles.find(id);
    if (found == m_tiles.end()) {
        Tile tile;
        tile.rest = rest;
        // Start and end are equal, so a new tile appears in its final look and need not join
        // m_moving.
        for (auto [value, on] : {std::pair{&tile.grey, rest.grey}, std::pair{&tile.hover, rest.hovered},
                                 std::pair{&tile.zoom, rest.zoomed}, std::pair{&tile.label, rest.labelled},
                                 std::pair{&tile.chips, rest.chips}})
            value->from = value->to = onOff(on);
        m_tiles.insert(id, tile);
        return;
    }
    Tile& tile = *found;
    // Lets the sheet aim every tile again at any time: an unchanged state leaves a running ease
    // alone instead of restarting it.
    if (tile.rest == rest)
        return;
    const Rest was = std::exchange(tile.rest, rest);
    // Reduced motion: the develop and the hover at once.
    const int develop = reduceMotion ? 0 : developMs;
    const int hover = reduceMotion ? 0 : hoverMs;
    if (was.grey != rest.grey)
        tile.grey.head(onOff(rest.grey), now, develop);
    if (was.hovered != rest.hovered)
        tile.hover.head(onOff(rest.hovered), now, hover);
    if (was.zoomed != rest.zoomed)
        tile.zoom.head(onOff(rest.zoomed), now, hover);
    if (was.labelled != rest.labelled)
        tile.label.head(onOff(rest.labelled), now, hover);
    if (was.chips != rest.chips) {
        // Chips that come with the develop arrive with it; reduced motion keeps their fade.
        tile.chips.head(onOff(rest.chips), now, was.grey != rest.grey ? developMs : chipsMs);
        // Remembered with the tile because at() is not told about reduced motion; it holds until
        // the chips next change.
        tile.chipsScale = !reduceMotion;
    }
    m_moving.insert(id);
}

// Changes nothing, so it can be called repeatedly while painting. An unknown id gives the all-off
// frame at full chip size.
Frame TileMotion::at(int id, qint64 now) const
{
    const auto found = m_tiles.constFind(id);
    if (found == m_tiles.cend())
        return {};
    const Tile& tile = *found;
    Frame frame;
    frame.grey = tile.grey.at(now);
    frame.hover = tile.hover.at(now);
    frame.zoom = tile.zoom.at(now);
    frame.label = tile.label.at(now);
    frame.chips = tile.chips.at(now);
    // Scales with the fade: chips at 0.5 are drawn at 0.94 + 0.06 × 0.5 = 0.97.
    frame.chipsScale = tile.chipsScale ? chipsScaleFrom + (1 - chipsScaleFrom) * frame.chips : 1;
    return frame;
}

bool TileMotion::moving(qint64 now)
{
    // Walks the whole set rather than stopping at the first moving tile, so every finished one is
    // dropped. An id whose tile is gone counts as arrived.
    for (auto it = m_moving.begin(); it != m_moving.end();) {
        const auto tile = m_tiles.constFind(*it);
        const bool arrived = tile == m_tiles.cend() ||
                             (tile->grey.arrived(now) && tile->hover.arrived(now) && tile->zoom.arrived(now) &&
                              tile->label.arrived(now) && tile->chips.arrived(now));
        it = arrived ? m_moving.erase(it) : std::next(it);
    }
    return !m_moving.isEmpty();
}

void TileMotion::keepOnly(const QSet<int>& ids)
{
    if (ids.size() == m_tiles.size())
        return; // every picture was aimed first: as many tiles as pictures are the same tiles
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (ids.contains(it.key())) {
            ++it;
        } else {
            m_moving.remove(it.key());
            it = m_tiles.erase(it);
        }
    }
}

}
