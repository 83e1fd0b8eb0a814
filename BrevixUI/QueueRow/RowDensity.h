// The sizes of list rows, chosen in the deck's size menu and kept as the "rowDensity" preference,
// and the fixed measures of the list's columns.
#pragma once

#include <QString>

#include <optional>

class DefaultsStore;

enum class RowDensity { compact, medium, large };

namespace RowDensities {


struct Measures
{
    double thumbSide;   // the square thumbnail
    double thumbColumn; // the thumbnail plus its leading inset of 12
    double rowHeight;   // the least height of a row line (49 at compact: the hairline sits under 48)
};

Measures measures(RowDensity density);
QString title(RowDensity density); // "Compact", "Medium", "Large"
QString rawValue(RowDensity density); // "compact", "medium", "large"
// The case named exactly so; none for any other text.
std::optional<RowDensity> fromRawValue(const QString& raw);
// The stored "rowDensity"; compact when it is absent or names no case.
RowDensity stored(const DefaultsStore& store);

}

namespace QueueColumns {

inline constexpr double tickBox = 40;
inline constexpr double figures = 116; // Original, Compressed, Saved at 100 %; and the least Status width
// The head's words over the figure columns: 11 pt semibold, 0.6 of tracking, upper case, with a
// sort arrow 4 after the word in a frame 9 wide at 100 %.
inline constexpr double headingSize = 11;
inline constexpr double headingTracking = 0.6;
inline constexpr double arrowFrame = 9;
inline constexpr double arrowSpacing = 4;
inline constexpr double cellInset = 12;
inline constexpr double proofWidth = 932;

// The Status column for a text scale in per cent (already clamped to 100...200 by the caller or
// not): 116 up to 125 %, then ceil(s x 80 / 100) + 12 + 4, the scale capped at 200.
double statusWidth(double percent);
// The same for the scale in effect: the harness override, else the stored "textScalePercent".
double statusWidth(const DefaultsStore& store);

// Original, Compressed and Saved for a text scale in per cent: each 116, or wider once its own
// heading ("COMPRESSED" with its sort arrow, 8 clear of the divider before it and the cell's inset
// of 12 after) needs more, so that the head's words never reach into the next column. The rows
// use the same widths.
struct FigureColumns
{
    double original = figures;
    double compressed = figures;
    double saved = figures;
    double total() const { return original + compressed + saved; }
    bool operator==(const FigureColumns&) const = default;
};
FigureColumns figureColumns(double percent);
FigureColumns figureColumns(const DefaultsStore& store);
// The sort arrow's frame at the scale: 9 at 100 %, growing with the arrow.
double arrowFrameWidth(double percent);

// The least the name column keeps, at a text scale, before the figure columns give it room: its
// insets, the mark and a name of twelve characters, measured in the name's font; no more than
// the list's widest name (when given) needs, so short names leave the figures their room.
double nameLeast(double percent, const std::optional<QString>& widestName = std::nullopt);
// The twelve characters the name keeps room for.
inline const QString leastName = QStringLiteral("studio-photo");
// The least the name keeps before the sorted column shortens its heading: its insets, the mark and
// the first three letters of a name with "…" (no more than `nameLeast` with the same name).
double nameShortest(double percent, const std::optional<QString>& widestName = std::nullopt);
// The widest text each figure column shows: in the rows' own cells (13 pt) and, for the pictures
// written to several files, in the output lines under them (11 pt, no capsule); empty where the
// list shows none.
struct FigureTexts
{
    QString original;
    QString compressed;
    QString saved;
    QString outputBytes; // under Compressed
    QString outputSaved; // under Saved
};
// The least widths at which Original, Compressed and Saved still show all of these whole: 8
// clear of the column before and the cell's inset after; a row's saving with its capsule's room.
FigureColumns figureFloors(const FigureTexts& texts, double percent);
// The figure column the list is sorted by, if any: its heading shows the sort's arrow.
enum class FigureColumn { none, original, compressed, saved };
// The figure columns of a row (and of the head over it) `width` wide: as their headings want them
// (figureColumns), or wider where a figure needs more, while that leaves the name its least; else
// they give the name room, never below their floors, so that no figure is ever shortened. First
// the columns the list is not sorted by give, each in proportion to what it has beyond its floor
// (their headings drop their resting arrows and shorten); then the name gives, down to its
// shortest; only then the sorted column, so that its heading keeps its whole word and its arrow
// wherever the name can make the room. What no column can give is the name's to lose. Without
// floors they keep their headings' widths.
FigureColumns fittedColumns(double width, double thumbColumn, double percent, const std::optional<FigureColumns>& floors,
                            const std::optional<QString>& widestName = std::nullopt,
                            FigureColumn sorted = FigureColumn::none);

}
