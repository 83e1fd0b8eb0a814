/*
 * Turns a picture count, a density and a view size into tile positions, and answers later
 * questions from those numbers alone. layout() chooses between a fitted grid and a sideways strip
 * and fills one SheetGeometry; the hit test, visible range, scroll targets and keyboard steps read
 * it without changing it. Indices run along rows in a fitted grid and down columns in a strip, so
 * the strip flag decides how an index splits into row and column. A geometry holds only for the
 * count and view it was made from.
 */
#include "BrevixUI/ContactSheet/SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace ContactSheet {

QString rawValue(Density density)
{
    switch (density) {
    case Density::automatic: return QStringLiteral("auto");
    case Density::two: return QStringLiteral("two");
    case Density::three: return QStringLiteral("three");
    case Density::four: return QStringLiteral("four");
    }
    return QStringLiteral("auto");
}

QString label(Density density)
{
    switch (density) {
    case Density::automatic: return QStringLiteral("Auto");
    case Density::two: return QStringLiteral("2");
    case Density::three: return QStringLiteral("3");
    case Density::four: return QStringLiteral("4");
    }
    return QStringLiteral("Auto");
}

std::optional<int> columns(Density density)
{
    switch (density) {
    case Density::automatic: return std::nullopt;
    case Density::two: return 2;
    case Density::three: return 3;
    case Density::four: return 4;
    }
    return std::nullopt;
}

// Compares against rawValue(), so both directions share one set of strings; after a rename there,
// values stored under the old string read back as automatic.
Density densityFromRaw(const QString& raw)
{
    for (Density density : allDensities)
        if (rawValue(density) == raw)
            return density;
    return Density::automatic;
}

int columnsForCount(int count)
{
    if (count <= 1)
        return 1;
    if (count == 2 || count == 3)
        return count;
    if (count == 4)
        return 2;
    return count <= 9 ? 3 : 4;
}

// Asks cellRect() for one cell of the bottom row: the last place of the first column in a strip,
// the first cell of the last row when fitted. With 5 fitted pictures, 3 across in 2 rows, that is
// index 3.
double leastClearRoom(const SheetGeometry& geometry, double chipRoom)
{
    if (chipRoom <= 0 || geometry.count <= 0)
        return 0;
    return geometry.cellRect(geometry.strip ? geometry.rows - 1 : (geometry.rows - 1) * geometry.across).top() + chipRoom;
}

SheetGeometry layout(int count, Density density, QSizeF view)
{
    SheetGeometry g;
    g.count = std::max(count, 0);
    g.view = view;
    const double W = view.width();
    const double H = view.height();
    const std::optional<int> fixed = columns(density);
    g.strip = fixed.has_value() || g.count > fitLimit;
    if (!g.strip) {
        g.across = columnsForCount(g.count);
        // Rounds up: 5 pictures at 3 across give (5 + 2) / 3 = 2 rows. An empty batch still gets
        // one row, so the division by rows below holds.
        g.rows = std::max(1, (g.count + g.across - 1) / g.across);
        g.lineLength = g.across;
        g.tileWidth = (W - gap * (g.across - 1)) / g.across;
        g.tileHeight = std::max((H - gap * (g.rows - 1)) / g.rows, 1.0);
        g.stripColumns = 1;
        g.contentWidth = W;
        return g;
    }
    g.across = fixed.value_or(4);
    g.tileWidth = (W - gap * (g.across - 1)) / g.across;
    // As many roughly square tiles as the height holds; the extra gap makes up for the last tile
    // having none after it. A view of 806 by 500 at 4 across gives tiles 200 wide and floor(502 /
    // 202) = 2 rows.
    g.rows = std::max(1, int(std::floor((H + gap) / (g.tileWidth + gap))));
    g.lineLength = g.rows;
    g.stripColumns = std::max(1, (g.count + g.rows - 1) / g.rows);
    // The rows stretch to use the whole height, here (500 - 2) / 2 = 249 each, so strip tiles need
    // not be square.
    g.tileHeight = (H - gap * (g.rows - 1)) / g.rows;
    g.contentWidth = g.stripColumns * g.tileWidth + gap * (g.stripColumns - 1);
    return g;
}

double SheetGeometry::rowsHeight() const
{
    return rows * tileHeight + (rows - 1) * gap;
}

QRectF SheetGeometry::cellRect(int index) const
{
    const int line = index / lineLength;
    const int place = index % lineLength;
    // Fitted: lines are rows. Strip: lines are columns.
    const int column = strip ? line : place;
    const int row = strip ? place : line;
    double top = row * (tileHeight + gap);
    // Fitted rows from layout() fill the height exactly, so this shift is zero unless the
    // one-point minimum height made them taller than the view. indexAt() takes off the same shift,
    // and the two must agree.
    if (!strip) // the stack of rows is centred in the height
        top += (view.height() - rowsHeight()) / 2;
    return {column * (tileWidth + gap), top, tileWidth, tileHeight};
}

std::optional<int> SheetGeometry::indexAt(QPointF point) const
{
    if (count <= 0 || tileWidth <= 0 || tileHeight <= 0)
        return std::nullopt;
    double y = point.y();
    if (!strip)
        y -= (view.height() - rowsHeight()) / 2;
    if (point.x() < 0 || y < 0)
        return std::nullopt;
    const int column = int(std::floor(point.x() / (tileWidth + gap)));
    const int row = int(std::floor(y / (tileHeight + gap)));
    // The pitch includes the gap after a tile, so a remainder past the tile's own size lies in the
    // gap: with tiles 200 wide, x = 201 hits nothing and x = 202 starts column 1.
    if (point.x() - column * (tileWidth + gap) >= tileWidth || y - row * (tileHeight + gap) >= tileHeight)
        return std::nullopt;
    const int columnCount = strip ? stripColumns : across;
    if (column >= columnCount || row >= rows)
        return std::nullopt;
    const int index = strip ? column * rows + row : row * across + column;
    if (index >= count)
        return std::nullopt;
    return index;
}

std::pair<int, int> SheetGeometry::visibleRange(double scrollX) const
{
    if (!strip)
        return {0, count};
    const double pitch = tileWidth + gap;
    if (pitch <= 0)
        return {0, 0};
    // Whole columns, counting those partly in view. At pitch 202, a scroll of 250 in a view 806
    // wide gives columns 1 up to 6, which at 2 rows is pictures 2 up to 12.
    const int first = std::clamp(int(std::floor(scrollX / pitch)), 0, stripColumns);
    const int last = std::clamp(int(std::ceil((scrollX + view.width()) / pitch)), 0, stripColumns);
    return {std::min(first * rows, count), std::min(last * rows, count)};
}

double SheetGeometry::maxScroll() const
{
    return strip ? std::max(0.0, contentWidth - view.width()) : 0.0;
}

double SheetGeometry::scrollToShow(int index, double scrollX) const
{
    if (!strip || index < 0 || index >= count)
        return scrollX;
    // Integer division gives the column: index 12 at 2 rows is column 6, from 1212 to 1412, so a
    // view 806 wide scrolls to 606.
    const double left = (index / rows) * (tileWidth + gap);
    const double right = left + tileWidth;
    double target = scrollX;
    if (left < scrollX)
        target = left;
    else if (right > scrollX + view.width())
        target = right - view.width();
    return std::clamp(target, 0.0, maxScroll());
}

std::optional<int> step(const SheetGeometry& g, int from, TileMove move)
{
    if (g.lineLength <= 0 || g.count <= 0 || from < 0 || from >= g.count)
        return std::nullopt;
    const bool horizontal = move == TileMove::left || move == TileMove::right;
    // Neighbouring indices sit side by side in a fitted row but one above the other in a strip
    // column, so up and down move by 1 in a strip and left and right by a whole line.
    const bool alongLine = g.strip ? !horizontal : horizontal;
    const int sign = (move == TileMove::left || move == TileMove::up) ? -1 : 1;
    const int by = alongLine ? sign : sign * g.lineLength;
    const int to = from + by;
    if (to < 0 || to >= g.count)
        return std::nullopt;
    // Stops a move at the line's end from running into the next line: with 3 across, right from
    // index 2 would reach 3, which is in the next row.
    if (alongLine && from / g.lineLength != to / g.lineLength)
        return std::nullopt;
    return to;
}

std::optional<ArrowLanding> landArrow(const SheetGeometry& geometry, const QList<int>& ids,
                                      std::optional<int> focusedID, std::optional<int> cursorID, TileMove move)
{
    if (ids.isEmpty())
        return std::nullopt;
    const auto indexOf = [&](std::optional<int> id) -> std::optional<int> {
        if (!id)
            return std::nullopt;
        const qsizetype at = ids.indexOf(*id);
        return at < 0 ? std::nullopt : std::optional<int>(int(at));
    };
    std::optional<int> from = indexOf(focusedID);
    if (!from)
        from = indexOf(cursorID);
    // Index 0 is a landing here, not a step, so the first arrow press focuses the first picture
    // whichever way it points.
    if (!from)
        return ArrowLanding{0, std::nullopt};
    const std::optional<int> to = step(geometry, *from, move);
    if (!to)
        return std::nullopt;
    return ArrowLanding{*to, ids.at(*from)};
}

}
