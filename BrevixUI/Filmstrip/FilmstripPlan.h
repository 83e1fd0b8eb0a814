// The filmstrip's rules as plain values: where each tile (72 points at 100 %, grown with the text)
// lies in the scrolling row, which
// tiles are in view for a scroll offset (the strip paints only those, however long it is), where
// the controls sit at the trailing end, the count and the strip's spoken name, what a click does
// with the modifier keys held, which mark a tile's top-right corner carries, and the work line's
// fill and spoken value. Pure; FilmstripView paints them.
#pragma once

#include "BrevixCore/Batch/BatchItem.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

namespace Filmstrip {

inline constexpr double height = 108;
inline constexpr double tileSide = 72;
inline constexpr double tileRadius = 8;
inline constexpr double tileGap = 8;
inline constexpr double rowLeading = 16;
inline constexpr double rowTrailing = 16; // the row ends before the controls, not under them
inline constexpr double currentBorder = 2;
inline constexpr double hoverLift = 2;
inline constexpr int hoverMs = 120;
inline constexpr double markInset = 4;
inline constexpr double badgeSide = 20;
inline constexpr double tickSide = 18;
inline constexpr double veilOpacity = 0.55;
inline constexpr double bandShare = 0.45; // nine twentieths of the tile
inline constexpr double bandOpacity = 0.28;
// The controls at the trailing end.
inline constexpr double controlsGap = 12;
inline constexpr double controlsLeading = 40;
inline constexpr double controlsTrailing = 16;
inline constexpr double backdropFade = 40;
// The backdrop's fill past its fade: dense enough that the count and "Show all" keep their
// contrast over the brightest and the darkest picture scrolling under them.
inline constexpr double backdropOpacity = 0.96;
inline constexpr double stepSide = 24;
inline constexpr double stepGlyph = 13;
inline constexpr double stepGap = 2;
inline constexpr double stepRadius = 4;
inline constexpr double disabledOpacity = 0.4;

// The tiles grow with the words beside them (the count and "Show all"), as the badges on them
// do: 72 at 100 %, 144 at 200 % (`percent` as TextScale gives it). The strip grows with them and
// keeps its room above and below the tiles (108 high at 100 %, 180 at 200 %), and the tick grows
// as the grid's does (18 at 100 %).
double tileSideAt(double percent);
double heightAt(double percent);
double tickSideAt(double percent);

// The row of tiles, scrolled by `scroll` points, for tiles `side` across in a strip `stripHeight`
// high.
struct RowGeometry
{
    int count = 0;
    double side = tileSide;
    double stripHeight = height;

    double contentWidth() const;  // padding included
    double maxScroll(double viewWidth) const;
    QRectF tileRect(int index, double scroll) const; // in the strip's coordinates, not lifted
    // The first and one past the last tile that reach into [0, viewWidth).
    std::pair<int, int> visibleRange(double scroll, double viewWidth) const;
    std::optional<int> indexAt(QPointF point, double scroll) const;
};

// "1 image", "N images".
QString countText(int count);
// The strip's spoken name: the same count and noun.
QString spokenName(int count);
// Steps need two pictures; they never stop at either end.
bool stepsEnabled(int count);

// A tile click, by the modifiers held: Meta does nothing; Ctrl or Shift picks (extending with
// Shift) when the owner takes picks; anything else opens.
struct Click
{
    enum class Action { nothing, open, pick };
    Action action = Action::nothing;
    bool extend = false;

    bool operator==(const Click&) const = default;
};
Click click(Qt::KeyboardModifiers held, bool hasModifiedPick);

// The top-right corner of a tile, the first that applies.
enum class CornerMark { none, remove, failed, optimal };
CornerMark cornerMark(const BatchItem& item, bool hovered, bool hasRemove);
QString badgeText(CornerMark mark); // "!", "=", or empty
// "Remove <name> from the batch", the name on one line.
QString removeName(const QString& fileName);
// A file name for a tip or a spoken name: one line.
QString oneLine(const QString& fileName);

}

// The thin progress line of a running batch.
namespace WorkLine {
inline constexpr double height = 2;
inline constexpr int motionMs = 120;
// The fraction drawn: clamped to 0...1, and 0 for one that is not a number.
double clamped(double fraction);
double fillWidth(double width, double fraction);
// What a line of `size` paints again when its shown fraction goes from `from` to `to` at
// `devicePixelRatio`: the columns around the fill's end, or nothing when the end stays on the
// same device pixel (the fill is not antialiased). A thousand-picture batch moves it about a
// pixel a picture, each move easing over several frames.
QRect repaintArea(const QSize& size, double from, double to, double devicePixelRatio);
// "<percent> percent", the percent cut toward zero.
QString spokenValue(double fraction);
inline QString spokenName() { return QStringLiteral("Compressing"); }
}
