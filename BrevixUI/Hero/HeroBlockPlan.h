#pragma once
// The summary block laid out for one mode at one width, as plain values: every text with its
// font, ink and baseline, the pill, the format tags, the diagnosis dot, the progress bar, the
// paddings and the scrim behind it all. The view only paints this, so everything the block shows
// is tested here without a window.
//
// Fonts: the big numbers (and the picture line's sizes) are the system font at a fixed size; the
// rest follow the text size. Inks are white at four strengths, the same in both schemes.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class UIFont;

namespace HeroBlock {

struct Font
{
    double size = 17;
    Tokens::FontWeight weight = Tokens::FontWeight::regular;
    bool monospacedDigits = false;
    double tracking = 0;
    bool followsTextSize = true; // false: a fixed size whatever the text size

    bool operator==(const Font&) const = default;

    double pixelSize(double textScalePercent) const;
    UIFont uiFont(double textScalePercent) const;
};

// One line of text placed in the block: `baseline` is the left end of its baseline, `box` the
// line's extent (ascent above, descent below), `opacity` applies over the ink (a stale result).
struct Run
{
    QString text;
    Font font;
    QColor ink;
    double opacity = 1;
    QPointF baseline;
    QRectF box;

    bool operator==(const Run&) const = default;
};

struct Tag
{
    std::optional<Run> caption;
    Run name;
    QRectF box;
    QColor fill;
    QColor outline; // 1 pt, inside the box
    static constexpr double radius = 4;

    bool operator==(const Tag&) const = default;
};

// The format tags of a picture line: one tag, or the original's dimmed tag, an arrow and the
// output's tag. Placed from `origin` (their top-left corner).
struct FormatTags
{
    QList<Tag> tags;
    std::optional<Run> arrow;
    QRectF frame;

    bool operator==(const FormatTags&) const = default;
};
FormatTags formatTags(const PictureLine& line, QPointF origin, double textScalePercent, const QColor& onMedia);

struct Pill
{
    Run text;
    QRectF box;
    QColor fill;
    double opacity = 1;
    static constexpr double radius = 8;

    bool operator==(const Pill&) const = default;
};

struct Eyebrow
{
    QList<Run> runs;        // one text per line, or the two halves around the dot (the dot and
                            // the second half under the first where they do not fit beside it)
    std::optional<QRectF> dot; // the diagnosis dot (verdict win), 8 across
    QRectF frame;

    bool operator==(const Eyebrow&) const = default;
};

// The big number: one text, the set's two texts, or the picture line's tags and size row.
struct NumberArea
{
    QList<Run> runs;
    std::optional<FormatTags> tags;
    std::optional<Pill> pill;
    QRectF frame;

    bool operator==(const NumberArea&) const = default;
};

struct Explanation
{
    // The first piece, then the second when it is not empty: beside it, or on a line of its own
    // under it (without its leading "· ") where the two do not fit side by side.
    QList<Run> runs;
    QRectF frame;

    bool operator==(const Explanation&) const = default;
};

struct ProgressBar
{
    QRectF track;       // 220 x 4, a capsule
    double fraction = 0; // done ÷ count, held within 0…1
    QColor trackFill;
    QColor fill;

    bool operator==(const ProgressBar&) const = default;
    QRectF filled() const { return QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())); }
};

struct ScrimStop
{
    double location = 0; // 0 at the bottom edge, 1 at the top
    double opacity = 0;  // of black

    bool operator==(const ScrimStop&) const = default;
};

struct Padding
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool operator==(const Padding&) const = default;
};

// What assistive technology is told of the block: one element per line, the picture line's
// number area as one element, and the progress bar.
struct AccessibleElement
{
    enum class Role { text, progressBar };
    Role role = Role::text;
    QString name;
    QString value;
    QRectF rect;

    bool operator==(const AccessibleElement&) const = default;
};

// Where the block's words keep left of, in block coordinates; none: its width less its padding.
struct WordsEdge
{
    // Where they wrap: over the grid, the edge of the tile under them, so that they stay over one
    // picture rather than run across the gap onto the next.
    std::optional<double> wrap;
    // How far a line that wrapping cannot make short enough still runs before it is cut: the
    // pictures' end along the foot, so that no word lies over the bare mat.
    std::optional<double> reach;

    bool operator==(const WordsEdge&) const = default;
};

struct Inputs
{
    Mode mode;
    bool showsDiagnosis = true;
    bool compact = false;
    double textScalePercent = 100;
    QColor onMedia;   // the theme's "onMedia" for the scheme in use
    double width = 480;
    // Where the eyebrow and the line under the number keep left of. The big number, a figure,
    // stays whole.
    WordsEdge words;

    bool operator==(const Inputs&) const = default;
};

struct Plan
{
    double textScalePercent = 100; // the text size it was laid out at
    Padding padding;
    std::optional<Eyebrow> eyebrow;
    NumberArea number;
    std::optional<Explanation> line;
    std::optional<ProgressBar> bar;
    QList<ScrimStop> scrim;
    QList<AccessibleElement> accessible;
    double height = 0;

    bool operator==(const Plan&) const = default;
};

// The block's padding, full or compact.
Padding paddingFor(bool compact);

// Where the block's words, figures, tags and bar lie, in its coordinates: what nothing under the
// block may draw through. Null when the block shows none.
QRectF wordsFrame(const Plan& plan);

// The block laid out for `inputs`. Given an `earlier` plan (at any width, for any mode), the texts
// it placed in the same font at the same text size are not measured again: the plan is the same
// as one made without it.
Plan plan(const Inputs& inputs, const Plan* earlier = nullptr);

// The four inks over pictures: white, and white at 85.1 %, 65.1 % and 54.9 %.
namespace Ink {
QColor loud();
QColor body();
QColor eyebrow();
QColor dim();
}

inline constexpr double barWidth = 220;
inline constexpr double barHeight = 4;
inline constexpr double staleOpacity = 0.7;

// Which parts of the block ease from one mode to the next (the rest changes at once): while
// working, the percentage, the line on a change of the bytes saved, and the bar on a change of
// the done count; in the picture state, the whole number area on any change of the line.
struct MovingParts
{
    bool number = false;
    bool line = false;
    bool bar = false;

    bool any() const { return number || line || bar; }
    bool operator==(const MovingParts&) const = default;
};
MovingParts movingParts(const Mode& from, const Mode& to);
inline constexpr int motionMilliseconds = 200;

}
