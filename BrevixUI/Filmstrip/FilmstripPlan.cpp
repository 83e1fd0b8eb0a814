/*
 * Works out the strip's layout, click meaning, corner marks, texts and work line from the values
 * passed in, keeping no state of its own. RowGeometry lays the tiles out at a fixed pitch, and its
 * range and hit tests invert that same formula, so a change to tileRect has to be matched in
 * visibleRange and indexAt. Clicks and one-line names are delegated to SheetTile, then put into
 * the strip's own terms.
 */
#include "BrevixUI/Filmstrip/FilmstripPlan.h"

#include "BrevixUI/AppModel/CountedNoun.h"
#include "BrevixUI/ContactSheet/SheetTilePlan.h"
#include "BrevixUI/Look/TextScale.h"

#include <algorithm>
#include <cmath>

namespace Filmstrip {

double tileSideAt(double percent)
{
    return TextScale::glyphSideAt(tileSide, percent);
}

double heightAt(double percent)
{
    // Only the tile grows; the 36 points of room around it (108 - 72) stay the same at any
    // percent.
    return tileSideAt(percent) + (height - tileSide);
}

double tickSideAt(double percent)
{
    return TextScale::glyphSideAt(tickSide, percent);
}

double RowGeometry::contentWidth() const
{
    // There is one gap fewer than tiles: three of 72 take 216 + 16 = 232, or 264 with the padding.
    // The test for zero keeps an empty row from counting a gap of -8.
    const double tiles = count > 0 ? count * side + (count - 1) * tileGap : 0;
    return rowLeading + tiles + rowTrailing;
}

double RowGeometry::maxScroll(double viewWidth) const
{
    // Never negative, so setScrollOffset can use it as the upper bound of a clamp that starts at
    // 0.
    return std::max(0.0, contentWidth() - viewWidth);
}

QRectF RowGeometry::tileRect(int index, double scroll) const
{
    return QRectF(rowLeading + index * (side + tileGap) - scroll, (stripHeight - side) / 2, side, side);
}

std::pair<int, int> RowGeometry::visibleRange(double scroll, double viewWidth) const
{
    if (count <= 0 || viewWidth <= 0)
        return {0, 0};
    const double pitch = side + tileGap;
    const double from = scroll - rowLeading;
    // A tile counts once its right edge passes the view's left. With a pitch of 80, scroll 100 and
    // a view of 200, from is 84: first is floor(12 / 80) + 1 = 1 and last is ceil(284 / 80) = 4,
    // so tiles 1 to 3 show. Clamping last to at least first keeps the range from running
    // backwards.
    const int first = std::clamp(int(std::floor((from - side) / pitch)) + 1, 0, count);
    const int last = std::clamp(int(std::ceil((from + viewWidth) / pitch)), first, count);
    return {first, last};
}

std::optional<int> RowGeometry::indexAt(QPointF point, double scroll) const
{
    const double x = point.x() + scroll - rowLeading;
    if (x < 0 || count <= 0)
        return std::nullopt;
    // The division gives a gap to the tile before it: x = 75 yields index 0, whose tile ends at
    // 72. The contains test then rejects it, as it does points above or below the tile.
    const int index = int(x / (side + tileGap));
    if (index >= count || !tileRect(index, scroll).contains(point))
        return std::nullopt;
    return index;
}

QString countText(int count)
{
    return countedNoun(count, QStringLiteral("image"));
}

QString spokenName(int count)
{
    // The same noun as the count beside it: one picture is "1 image", never "1 images".
    return countedNoun(count, QStringLiteral("image"));
}

bool stepsEnabled(int count)
{
    return count >= 2;
}

Click click(Qt::KeyboardModifiers held, bool hasModifiedPick)
{
    const SheetTile::Click sheet = SheetTile::click(held, false, hasModifiedPick);
    switch (sheet.action) {
    case SheetTile::Click::Action::nothing: return {Click::Action::nothing, false};
    // The strip has no modified open of its own, so the grid's counts as a pick and keeps its
    // extend flag.
    case SheetTile::Click::Action::modifiedOpen:
    case SheetTile::Click::Action::pick: return {Click::Action::pick, sheet.extend};
    case SheetTile::Click::Action::open: return {Click::Action::open, false};
    }
    return {};
}

CornerMark cornerMark(const BatchItem& item, bool hovered, bool hasRemove)
{
    // The order is the priority: on hover the remove mark covers a failed or optimal one, and
    // failed comes before optimal. Without a remove action, hovering changes nothing.
    if (hovered && hasRemove)
        return CornerMark::remove;
    const bool unreadable = item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail;
    if (item.status.kind == ItemStatus::Kind::failed || unreadable)
        return CornerMark::failed;
    if (item.alreadyOptimal)
        return CornerMark::optimal;
    return CornerMark::none;
}

QString badgeText(CornerMark mark)
{
    switch (mark) {
    case CornerMark::failed: return QStringLiteral("!");
    case CornerMark::optimal: return QStringLiteral("=");
    default: return {};
    }
}

QString oneLine(const QString& fileName)
{
    return SheetTile::oneLineName(fileName);
}

QString removeName(const QString& fileName)
{
    return QStringLiteral("Remove ") + oneLine(fileName) + QStringLiteral(" from the batch");
}

}

double WorkLine::clamped(double fraction)
{
    // Tested first because std::clamp passes NaN through, and spokenValue would then convert it to
    // an int.
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

double WorkLine::fillWidth(double width, double fraction)
{
    return std::max(0.0, width) * clamped(fraction);
}

QRect WorkLine::repaintArea(const QSize& size, double from, double to, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double a = fillWidth(size.width(), from);
    const double b = fillWidth(size.width(), to);
    // Both ends fall on the same device pixel, so nothing visible moves.
    if (std::lround(a * ratio) == std::lround(b * ratio))
        return {};
    // Works for a fill that grows or shrinks. At width 100, going from 0.25 to 0.5 gives columns
    // 24 to 50, both included; the intersection below trims what falls outside the line at either
    // end.
    const QRect columns(QPoint(int(std::floor(std::min(a, b))) - 1, 0),
                        QPoint(int(std::ceil(std::max(a, b))), size.height() - 1));
    return columns & QRect(QPoint(0, 0), size);
}

// Cutting down rather than rounding keeps 0.999 at "99 percent", so 100 is not spoken early.
QString WorkLine::spokenValue(double fraction)
{
    // A hair above the product keeps 0.29 at 29 where the binary fraction lands just below it.
    const int percent = int(std::floor(clamped(fraction) * 100 + 1e-9));
    return QString::number(percent) + QStringLiteral(" percent");
}
