#pragma once
// Where the contact sheet puts its tiles, as arithmetic over the count and the offered size: a
// small batch fitted into the view without scrolling, a larger one (or any batch at a fixed
// density) as a sideways strip of columns. Hit tests, the visible range of a scrolled strip and
// the keyboard's steps are all computed, never searched, so nothing here costs per picture.

#include "BrevixUI/AppModel/TileMove.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

namespace ContactSheet {

// The grid's column choice, stored under "sheetDensity".
enum class Density { automatic, two, three, four };
inline constexpr Density allDensities[] = {Density::automatic, Density::two, Density::three, Density::four};
QString rawValue(Density density);   // "auto", "two", "three", "four"
QString label(Density density);      // "Auto", "2", "3", "4"
std::optional<int> columns(Density density); // none for automatic
// The stored value; automatic when it is absent or names no case.
Density densityFromRaw(const QString& raw);

// The most pictures the automatic density fits without scrolling.
inline constexpr int fitLimit = 12;
inline constexpr double gap = 2;

// The automatic rule: 0 or 1 → 1, 2 → 2, 3 → 3, 4 → 2 (two by two), 5…9 → 3, 10 and more → 4.
int columnsForCount(int count);

struct SheetGeometry
{
    bool strip = false;
    int count = 0;
    int across = 1;     // tiles across the view: C fitted, A in the strip
    int lineLength = 1; // the keyboard's line: a fitted row (C) or a strip column (L)
    int rows = 1;       // fitted rows R, or tiles per strip column L
    int stripColumns = 1;
    double tileWidth = 0;
    double tileHeight = 0; // every row alike
    QSizeF view;
    double contentWidth = 0; // the strip's scrolling width; the view's width when fitted

    // The rows' whole height, gaps included.
    double rowsHeight() const;
    // The cell of a picture (or of a clear cell past the last one) in content coordinates.
    QRectF cellRect(int index) const;
    // The picture under a point in content coordinates; none on a gap, a clear cell or outside.
    std::optional<int> indexAt(QPointF point) const;
    // The first and one-past-last index of the pictures that show at this scroll offset.
    std::pair<int, int> visibleRange(double scrollX) const;
    // The most the strip scrolls.
    double maxScroll() const;
    // The least scroll that shows the whole strip column holding the index.
    double scrollToShow(int index, double scrollX) const;

    bool operator==(const SheetGeometry&) const = default;
};

// Every row has the same height, whatever lies over the sheet: the summary block laid over its
// foot covers the bottom row's lower part and steps aside for the pointer, never the rows for it.
SheetGeometry layout(int count, Density density, QSizeF view);
// How far down from the view's top the bottom row's chips (`chipRoom` from a tile's top) reach:
// what a block laid over the foot must leave clear for them to show. 0 without chips or pictures.
double leastClearRoom(const SheetGeometry& geometry, double chipRoom);

// One keyboard step from the index, or none when it is refused: no pictures, an index out of
// range, a landing outside the batch, or a move along a line that would leave it (the focus never
// wraps). Along a line of one tile every move along it is refused.
std::optional<int> step(const SheetGeometry& geometry, int from, TileMove move);

// Where the window's arrow press lands, by the picture ids in display order.
struct ArrowLanding
{
    int index = 0;
    std::optional<int> fromID; // none when the move started from no picture
    bool operator==(const ArrowLanding&) const = default;
};
// Starts from the focused picture, else the keyboard cursor's; an id no longer among the pictures
// counts as none, so with neither the first picture is focused.
std::optional<ArrowLanding> landArrow(const SheetGeometry& geometry, const QList<int>& ids,
                                      std::optional<int> focusedID, std::optional<int> cursorID, TileMove move);

}
