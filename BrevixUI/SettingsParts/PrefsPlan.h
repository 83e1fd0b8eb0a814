// Where the pieces of the settings blocks go: the pane (a title over its groups), the group (an
// optional rule, an optional upper-case title, then its rows and notes), the row (a label column
// 277 wide and a control column 186 wide, 24 apart, 32 high), the note, the fact and the accent
// swatches. Every content child gets the stack's spacing in its own right. Text sizes follow the
// text scale; the row is 32 high until larger text needs more: a label too long for its column
// then wraps over as many lines as it needs (never shortened) and the row grows to hold them and
// its control. A control wider than its column (a pop-up's longer choice, most of them at larger
// text) keeps its own width, flush right, reaching into the label's column as far as the label's
// words leave 24 clear; where even that is too little it takes a line of its own under the label,
// still flush right, at most the row's width. Pure: the widgets paint what these say and place
// their children where these say.
#pragma once

#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class DefaultsStore;

namespace PrefsMetrics {
inline constexpr double paneSpacing = 24;
inline constexpr double paneTitleSize = 22;
inline constexpr double paneTitleTracking = -0.2;
inline constexpr double paneTitleBottom = -4;
inline constexpr double groupSpacing = 12;
inline constexpr double ruleAbove = 12;
inline constexpr double ruleBelow = 8;
inline constexpr double groupTitleSize = 11;
inline constexpr double groupTitleTracking = 0.6;
inline constexpr double rowHeight = 32;
inline constexpr double rowSpacing = 24;
inline constexpr double labelWidth = 277;
inline constexpr double controlWidth = 186;
inline constexpr double rowWidth = labelWidth + rowSpacing + controlWidth; // 487
inline constexpr double controlBelowGap = 6; // between the label's line and a control under it
inline constexpr double labelSize = 15;
inline constexpr double infoGap = 6;
inline constexpr double noteSize = 11;
inline constexpr double factSize = 15;
inline constexpr double swatchSize = 16;
inline constexpr double swatchSpacing = 8;
inline constexpr double ringOutset = 4;
inline constexpr double ringWidth = 2;
}

// A vertical stack: a header of its own, then the children (visible ones only), `spacing` apart.
struct PrefsStackPlan
{
    QList<double> childTops; // one per child height handed in
    double height = 0;
};

struct PrefsPanePlan
{
    UIFont titleFont{22};
    QString title;
    double titleHeight = 0;   // the title line's own height
    double titleBaseline = 0; // from the pane's top
    PrefsStackPlan stack;
};

PrefsPanePlan planPrefsPane(const DefaultsStore& store, const QString& title, const QList<double>& childHeights);

struct PrefsGroupPlan
{
    std::optional<QRectF> rule; // x from 0; the widget stretches it to its width
    UIFont titleFont{11};
    QString title;              // upper-cased; empty: no title line
    double titleX = 0;          // in by the first letter's overhang, so its ink is never cut
    double titleTop = 0;
    double titleBaseline = 0;
    PrefsStackPlan stack;
};

PrefsGroupPlan planPrefsGroup(const DefaultsStore& store, const QString& title, bool divided,
                              const QList<double>& childHeights);

struct PrefsRowPlan
{
    UIFont labelFont{15};
    QString label;          // the whole label
    TextBlock labelLines;   // the label broken to its column, placed at labelTop
    double labelTop = 0;
    double labelBaseline = 0; // of the first line, from the row's top
    std::optional<QRectF> info;
    QRectF control;         // the control widget's geometry
    bool controlBelow = false; // the control on a line of its own under the label
    QSizeF size;
};

// A label and a control on a line `width` wide, the rule every setting line of the Settings
// window follows: the control flush right, beside the label's words while `gap` stays clear
// between them, else on a line of its own `belowGap` under the label, still flush right and at
// most `width` wide. `labelEnd`: where the label's words end; the label's lines are
// `labelHeight` high, centred in a line at least `lineHeight` high. None: no control.
struct LabelledControlPlan
{
    double labelTop = 0;
    QRectF control;
    bool controlBelow = false;
    double height = 0;
};

// `below` puts the control under the label even where it would fit beside it (a line that sits
// as the others of its section do).
LabelledControlPlan planLabelledControl(double labelEnd, double labelHeight, double lineHeight,
                                        std::optional<QSizeF> control, double width, double gap, double belowGap,
                                        bool below = false);

// `controlSize` is the size the control asks for; none: the row has no control.
PrefsRowPlan planPrefsRow(const DefaultsStore& store, const QString& label, bool hasHelp, QSizeF infoSize,
                          std::optional<QSizeF> controlSize);

UIFont prefsNoteFont(const DefaultsStore& store);
UIFont prefsFactFont(const DefaultsStore& store);

// The note wrapped to `width`: its height is all its lines.
TextBlock planPrefsNote(const DefaultsStore& store, const QString& text, double width);

// The swatches, in their order, each with its dot and ring (outer edge) in the control's own
// coordinates. A widget cannot draw past its own edges, so the control includes the ring's 4 of
// outset on every side: in a row, the last ring (not the last dot) meets the column's edge.
struct AccentSwatchPlan
{
    QString name;
    QRectF dot;
    QRectF ring;
    bool selected = false;
};

struct AccentSwatchesPlan
{
    QList<AccentSwatchPlan> swatches;
    QSizeF size;
};

// blue, violet, pink, orange, green, cyan: built once, kept for the process.
const QList<Tokens::Accent>& accentSwatchOrder();
// A swatch is selected only when `selection` is its accent's name exactly.
// The dots, their spacing and the ring's room grow with the text (`grow` 1 at 100 %); the ring
// keeps its line.
AccentSwatchesPlan planAccentSwatches(const QString& selection, double grow = 1);
// The dot's colour: the accent's brand hex, the fault pink when it does not parse.
QColor accentSwatchColor(const Tokens::Accent& accent);
