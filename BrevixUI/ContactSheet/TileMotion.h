#pragma once
// How far each tile of the contact sheet is through its changes: the develop between grey and
// colour, the hover (the picture's zoom, the hover label, the size caption's name and the chips
// hidden under the pointer) and the top-leading chips coming and going. The sheet is one widget,
// so these are plain eased values kept per tile and read on the sheet's one clock, not an
// animation object or a widget per tile; `moving()` tells the sheet whether its clock is needed.
//
// Each value eases out from where it is towards where the tile now rests: the develop over
// 0.3 s, the hover over 0.2 s. The chips grow from 0.94 about their centre as they fade in (and
// shrink back as they fade out) over 0.2 s, or over the develop's 0.3 s when they come or go
// with it. A tile seen for the first time starts at rest. With reduced motion the develop and
// the hover change at once and the chips only fade. Times are milliseconds on the sheet's clock.
// Main thread.

#include "BrevixUI/Look/EasedValue.h"

#include <QHash>
#include <QSet>
#include <QtGlobal>

namespace SheetTile {

// Where a tile rests: each is on or off.
struct Rest
{
    bool grey = false;     // in work: grey and dark
    bool hovered = false;  // under the pointer: the size caption shows the name, the saving chip hides
    bool zoomed = false;   // under the pointer outside select mode: the picture at 1.03
    bool labelled = false; // the hover label shows
    bool chips = false;    // the top-leading chips show
    bool operator==(const Rest&) const = default;
};

// Where a tile is on its way, each from 0 (off) to 1 (on).
struct Frame
{
    double grey = 0;
    double hover = 0;
    double zoom = 0;
    double label = 0;
    double chips = 0;
    // The chips' size at this point, about their centre: from 0.94 to 1 as they come in.
    double chipsScale = 1;
};

class TileMotion
{
public:
    static constexpr int developMs = 300;
    static constexpr int hoverMs = 200;
    static constexpr int chipsMs = 200;
    static constexpr double chipsScaleFrom = 0.94;

    // The tile `id` now rests at `rest`: values that change ease towards it from where they are.
    void aim(int id, const Rest& rest, qint64 now, bool reduceMotion);
    Frame at(int id, qint64 now) const;
    // Whether some value is still on its way; those that arrived are let go.
    bool moving(qint64 now);
    // The tiles on their way as of the last `moving()`, those that arrived since among them.
    const QSet<int>& movingTiles() const { return m_moving; }
    // Forgets the tiles whose pictures left the sheet; call after aiming every picture in it.
    void keepOnly(const QSet<int>& ids);
    Rest rest(int id) const { return m_tiles.value(id).rest; }

private:
    using Eased = EasedValue;
    struct Tile
    {
        Rest rest;
        Eased grey, hover, zoom, label, chips;
        bool chipsScale = true;
    };

    QHash<int, Tile> m_tiles;
    QSet<int> m_moving;
};

}
