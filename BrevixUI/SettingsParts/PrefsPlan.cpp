/*
 * Works out where the parts of the settings panes go, as rectangles, fonts and baselines for
 * widgets to paint. Text is measured in fonts scaled from the store, and contents come in as sizes
 * already measured. Panes and groups place their children through the shared stack function. A row
 * wraps its label first, then hands the label's end and height to planLabelledControl, which
 * decides whether the control fits beside it.
 */
#include "BrevixUI/SettingsParts/PrefsPlan.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <algorithm>
#include <cmath>

using namespace PrefsMetrics;
using Tokens::FontWeight;

namespace {

// Places children downwards from top. A top above 0 means something stands over them, so the first
// child gets a gap too. With top 30, spacing 12 and heights 20 and 10, the children start at 42
// and 74 and the height is 84; with top 0 they start at 0 and 32. Without children the height is
// top itself, with no gap added.
PrefsStackPlan stack(double top, const QList<double>& heights, double spacing)
{
    PrefsStackPlan plan;
    double y = top;
    for (qsizetype i = 0; i < heights.size(); ++i) {
        if (i > 0 || top > 0)
            y += spacing;
        plan.childTops.append(y);
        y += heights[i];
    }
    plan.height = std::max(0.0, y);
    return plan;
}

// The application font at a size with its own letter spacing (the scale enlarges the size only).
UIFont tracked(const DefaultsStore& store, double size, FontWeight weight, double tracking)
{
    const UIFont scaled = TextScale::appFont(size, weight, false, store);
    // Built anew from the scaled pixel size so that the tracking can be set; the tracking itself
    // is not scaled.
    return UIFont(scaled.pixelSize(), weight, false, tracking);
}

}

PrefsPanePlan planPrefsPane(const DefaultsStore& store, const QString& title, const QList<double>& childHeights)
{
    PrefsPanePlan plan;
    plan.titleFont = tracked(store, paneTitleSize, FontWeight::semibold, paneTitleTracking);
    plan.title = title;
    plan.titleHeight = plan.titleFont.height();
    plan.titleBaseline = plan.titleFont.ascent();
    // The title's −4 bottom padding brings the first group 20 under it.
    const double titleEnd = plan.titleHeight + paneTitleBottom;
    // For a title 27 high with a bottom padding of -4, the title ends at 23 and the first group
    // starts at 23 + 24 = 47, which is 20 under the title.
    plan.stack = stack(titleEnd, childHeights, paneSpacing);
    plan.stack.height = std::max(plan.stack.height, titleEnd);
    return plan;
}

PrefsGroupPlan planPrefsGroup(const DefaultsStore& store, const QString& title, bool divided,
                              const QList<double>& childHeights)
{
    PrefsGroupPlan plan;
    plan.titleFont = tracked(store, groupTitleSize, FontWeight::semibold, groupTitleTracking);
    double y = 0;
    bool first = true;
    // Reserves a block of the given height and returns its top, with a gap before every block but
    // the first. The rule and title must therefore be reserved in the order they appear.
    const auto next = [&](double height) {
        if (!first)
            y += groupSpacing;
        first = false;
        const double top = y;
        y += height;
        return top;
    };
    if (divided) {
        // The space around the rule belongs to its block: with 12 above and 8 below, the block is
        // 21 high and the rule lies at 12. With a spacing of 12, a title after it starts at 33.
        const double top = next(ruleAbove + 1 + ruleBelow);
        plan.rule = QRectF(0, top + ruleAbove, 0, 1);
    }
    if (!title.isEmpty()) {
        plan.title = title.toUpper();
        // Measured on the capitals, since they are what gets painted.
        plan.titleX = plan.titleFont.leftOverhang(plan.title);
        plan.titleTop = next(plan.titleFont.height());
        plan.titleBaseline = plan.titleTop + plan.titleFont.ascent();
    }
    // With neither rule nor title the children start at 0 with no gap before them.
    plan.stack = stack(first ? 0 : y, childHeights, groupSpacing);
    if (first && childHeights.isEmpty())
        plan.stack.height = 0;
    plan.stack.height = std::max(plan.stack.height, y);
    return plan;
}

PrefsRowPlan planPrefsRow(const DefaultsStore& store, const QString& label, bool hasHelp, QSizeF infoSize,
                          std::optional<QSizeF> controlSize)
{
    PrefsRowPlan plan;
    plan.labelFont = TextScale::appFont(labelSize, FontWeight::regular, false, store);
    // Taken off the wrapping width of every line, because which line is last is known only after
    // wrapping. It keeps room for the info button after the last words.
    const double infoRoom = hasHelp ? infoGap + infoSize.width() : 0;
    plan.label = label;
    plan.labelLines = TextBlock::layout(plan.labelFont, label, std::max(1.0, labelWidth - infoRoom), false);
    // Where the label's words (and its info button after the last line) end.
    double labelEnd = 0;
    // The widest line counts, not the full label width, so a short label leaves more room for the
    // control.
    for (const TextBlock::Line& line : std::as_const(plan.labelLines.lines))
        labelEnd = std::max(labelEnd, line.x + line.width);
    if (hasHelp) {
        const TextBlock::Line last = plan.labelLines.lines.value(plan.labelLines.lines.size() - 1);
        // The button may reach past a longer line above it: with lines ending at 150 and 140 and
        // 20 for the button, the label ends at 160.
        labelEnd = std::max(labelEnd, last.x + last.width + infoRoom);
    }
    const LabelledControlPlan placed = planLabelledControl(labelEnd, plan.labelLines.height, rowHeight, controlSize,
                                                          rowWidth, rowSpacing, controlBelowGap);
    plan.controlBelow = placed.controlBelow;
    plan.control = placed.control;
    plan.size = QSizeF(rowWidth, placed.height);
    plan.labelTop = placed.labelTop;
    plan.labelBaseline = plan.labelTop + plan.labelLines.lines.value(0).baseline;
    if (hasHelp) {
        // After the last line's words, on that line.
        const TextBlock::Line last = plan.labelLines.lines.value(plan.labelLines.lines.size() - 1);
        // The middle of the line's ascent and descent: with 12 and 4 it lies 4 above the baseline,
        // and the button is centred there.
        const double lineMiddle = plan.labelTop + last.baseline - (plan.labelFont.ascent() - plan.labelFont.descent()) / 2;
        plan.info = QRectF(QPointF(last.x + last.width + infoGap, lineMiddle - infoSize.height() / 2), infoSize);
    }
    return plan;
}

LabelledControlPlan planLabelledControl(double labelEnd, double labelHeight, double lineHeight,
                                        std::optional<QSizeF> control, double width, double gap, double belowGap,
                                        bool below)
{
    LabelledControlPlan plan;
    // A control wider than the row is cut to the row's width, so its left edge never falls below
    // 0.
    const double controlWidth = control ? std::min(width, control->width()) : 0;
    const double controlHeight = control ? control->height() : 0;
    // In a row 300 wide with the label ending at 180 and a gap of 12, a control up to 108 wide
    // stays beside the label and a wider one goes below. The below argument forces that whatever
    // the width.
    plan.controlBelow = control && (below || controlWidth > width - labelEnd - gap);
    const double line = std::max(lineHeight, labelHeight);
    // With a line of 28, a gap of 6 and a control 24 high, the height is 58 when the control is
    // below, and its top is 34. Beside the label the height is 28 and its top is 2.
    plan.height = plan.controlBelow ? line + belowGap + controlHeight : std::max(line, controlHeight);
    // A control below leaves the label centred in its own line; otherwise the label is centred in
    // the whole height, which a tall control may have raised.
    plan.labelTop = ((plan.controlBelow ? line : plan.height) - labelHeight) / 2;
    if (control) {
        const double top = plan.controlBelow ? plan.height - controlHeight : (plan.height - controlHeight) / 2;
        plan.control = QRectF(QPointF(width - controlWidth, top), QSizeF(controlWidth, controlHeight));
    }
    return plan;
}

UIFont prefsNoteFont(const DefaultsStore& store)
{
    return TextScale::appFont(noteSize, FontWeight::regular, false, store);
}

UIFont prefsFactFont(const DefaultsStore& store)
{
    return TextScale::appFont(factSize, FontWeight::regular, false, store);
}

TextBlock planPrefsNote(const DefaultsStore& store, const QString& text, double width)
{
    // The wrapping width is held at 1 or more, even when the caller passes 0.
    return TextBlock::layout(prefsNoteFont(store), text, std::max(1.0, width), false);
}

const QList<Tokens::Accent>& accentSwatchOrder()
{
    // Built on the first call and shared by reference afterwards. Its order sets both the dots'
    // places and the indices AccentSwatches uses.
    static const QList<Tokens::Accent> order{Tokens::blueAccent(), Tokens::violetAccent(), Tokens::pinkAccent(),
                                             Tokens::orangeAccent(), Tokens::greenAccent(), Tokens::cyanAccent()};
    return order;
}

AccentSwatchesPlan planAccentSwatches(const QString& selection, double grow)
{
    AccentSwatchesPlan plan;
    // Whole points, so the dots stay round on whole pixels.
    const double g = std::max(1.0, grow);
    // Each length is rounded by itself: at a factor of 1.25, lengths of 16, 8 and 4 become 20, 10
    // and 5. A factor below 1 counts as 1, so the dots never shrink below their base size.
    const double side = std::round(swatchSize * g);
    const double spacing = std::round(swatchSpacing * g);
    const double outset = std::round(ringOutset * g);
    double x = outset;
    for (const Tokens::Accent& accent : accentSwatchOrder()) {
        AccentSwatchPlan swatch;
        swatch.name = accent.name;
        swatch.dot = QRectF(x, outset, side, side);
        swatch.ring = swatch.dot.adjusted(-outset, -outset, outset, outset);
        swatch.selected = accent.name == selection;
        plan.swatches.append(swatch);
        x += side + spacing;
    }
    // The loop leaves x one spacing past the last dot, so that is taken back and the ring's reach
    // added. At factor 1, six dots of 16 with 8 between and 4 around give 148 - 8 + 4 = 144 across
    // and 24 high.
    plan.size = QSizeF(x - spacing + outset, side + 2 * outset);
    return plan;
}

QColor accentSwatchColor(const Tokens::Accent& accent)
{
    // A brand value that does not parse as a colour still paints, in the fault colour.
    return Color::hex(accent.brand).value_or(Color::faultPink());
}
