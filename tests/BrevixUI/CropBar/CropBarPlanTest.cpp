/*
 * Checks the crop bar's plan as plain values, with no widget built: which items it lists for a
 * given state, how framing edits change a crop, and what the shape and guide menus show. The item
 * list depends on the values passed in, so the tests change one field and ask for the list again.
 * Framing edits return a new crop, which is compared whole to show what was kept as well as what
 * changed.
 */
#include "BrevixUI/CropBar/CropBarPlan.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using P = CropBarPart;

// Keeps only the parts, so the order of the whole bar, rules included, can be compared as one
// list.
QList<P> partsOf(const CropBarValues& values)
{
    QList<P> parts;
    for (const CropBarItem& item : CropBars::items(values))
        parts.append(item.part);
    return parts;
}

TEST(CropBarPlan, ItemsRunInOrderAndTheShapeMenuOnlyWhenOffered)
{
    CropBarValues values;
    values.offersShape = true;
    EXPECT_EQ(partsOf(values), (QList<P>{P::back, P::rule, P::shapeMenu, P::fitFill, P::rule, P::centre, P::reset, P::rule,
                                         P::turn, P::guideMenu, P::rule, P::applyToAll, P::rule, P::apply}));
    // Without the shape menu the fit control moves up to index 2, and no second rule is left
    // beside the first.
    values.offersShape = false;
    const QList<P> without = partsOf(values);
    EXPECT_EQ(without.mid(0, 3), (QList<P>{P::back, P::rule, P::fitFill}));
    EXPECT_FALSE(without.contains(P::shapeMenu));
}

TEST(CropBarPlan, BackAndApplyAreUniversalAndApplyIsOffWhileSearching)
{
    CropBarValues values;
    for (bool searching : {false, true}) {
        values.searchIsFocused = searching;
        const QList<CropBarItem> items = CropBars::items(values);
        EXPECT_EQ(items.first().help, "Back");
        EXPECT_TRUE(items.first().universal);
        EXPECT_EQ(items.last().help, "Apply");
        EXPECT_TRUE(items.last().universal);
        EXPECT_EQ(items.last().enabled, !searching);
        // Skips the first and last items, back and apply. Everything between them, rules included,
        // must not be universal.
        for (const CropBarItem& item : items.mid(1, items.size() - 2))
            EXPECT_FALSE(item.universal) << item.help.toStdString();
    }
}

TEST(CropBarPlan, ApplyToAllNamesTheBatch)
{
    // Only a count of 1 gets the wording without a number; 0 is written out like the larger
    // counts.
    EXPECT_EQ(CropBars::applyToAllHelp(1), "Apply to the batch");
    EXPECT_EQ(CropBars::applyToAllHelp(2), "Apply to all 2");
    EXPECT_EQ(CropBars::applyToAllHelp(0), "Apply to all 0");
}

TEST(CropBarPlan, FitFillSwapsGlyphAndHelpWithTheFit)
{
    CropBarValues values;
    values.crop.fit = CropChoice::Fit::fill;
    // Index 2 is the fit control because default values offer no shape menu: back, rule, fit. The
    // glyph shows the present fit, while the help names what a click would do.
    CropBarItem fit = CropBars::items(values)[2];
    EXPECT_EQ(fit.symbol, "rectangle.fill");
    EXPECT_EQ(fit.help, "Fit the whole picture");
    values.crop.fit = CropChoice::Fit::fit;
    fit = CropBars::items(values)[2];
    EXPECT_EQ(fit.symbol, "rectangle.inset.filled");
    EXPECT_EQ(fit.help, "Fill the frame");
}

TEST(CropBarPlan, FramingEditsClampAndKeepWhatTheyShould)
{
    // Three fields are out of range, and the toggle clamps them as it flips the fit: 1.4 becomes
    // 1, -0.2 becomes 0 and the scale 0.01 rises to 0.05. Toggling again restores fill but not the
    // old numbers.
    const CropChoice loose{1.4, -0.2, CropChoice::Fit::fill, 0.01};
    const CropChoice once = CropBars::toggledFit(loose);
    EXPECT_EQ(once, (CropChoice{1, 0, CropChoice::Fit::fit, 0.05}));
    EXPECT_EQ(CropBars::toggledFit(once), (CropChoice{1, 0, CropChoice::Fit::fill, 0.05}));

    // Centring keeps the fit and moves the position to 0.5, 0.5. The scale is clamped rather than
    // reset: 3 comes down to 1.
    const CropChoice centred = CropBars::centred(CropChoice{0.1, 0.9, CropChoice::Fit::fit, 3});
    EXPECT_EQ(centred, (CropChoice{0.5, 0.5, CropChoice::Fit::fit, 1}));
    // Comparisons with NaN are false, so a bare range check could let it through. It has to come
    // out as the lowest scale, 0.05.
    EXPECT_EQ(CropBars::centred(CropChoice{0, 0, CropChoice::Fit::fill, std::numeric_limits<double>::quiet_NaN()}).scale,
              0.05);
}

TEST(CropBarPlan, ShapeMenuTicksTheCurrentShapeAndShowsCustomUnchoosable)
{
    struct Case
    {
        std::optional<SizeShape> own;
        QStringList titles;
        QStringList ticked;
        QString value;
    };
    const QStringList six{"Auto", "Square", "4:5", "3:2", "16:9", "9:16"};
    // No shape of its own reads as Auto. The Custom row is there only when the shape is custom,
    // ahead of the usual six.
    for (const Case& c : {Case{std::nullopt, six, {"Auto"}, "Auto"}, Case{SizeShape::threeTwo, six, {"3:2"}, "3:2"},
                          Case{SizeShape::custom, QStringList{"Custom"} + six, {"Custom"}, "Custom"}}) {
        QStringList titles, ticked;
        for (const CropMenuRow& row : CropBars::shapeRows(c.own)) {
            titles.append(row.title);
            if (row.checked)
                ticked.append(row.title);
            // Custom can be ticked but not picked: it reports a state and offers no shape to
            // switch to.
            EXPECT_EQ(row.choosable, row.title != "Custom");
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(CropBars::shapeValue(c.own), c.value);
    }
}

TEST(CropBarPlan, GuideMenuTicksOnlyAnExactRawValue)
{
    const auto ticked = [](const QString& stored) {
        QStringList out;
        for (const CropMenuRow& row : CropBars::guideRows(stored))
            if (row.checked)
                out.append(row.title);
        return out;
    };
    EXPECT_EQ(CropBars::guideRows(QString()).size(), 8);
    EXPECT_EQ(ticked("goldenRatio"), QStringList{"Golden ratio"});
    EXPECT_EQ(CropBars::guideValue("goldenRatio"), "Golden ratio");
    // The tick and the value treat an unknown string differently: no row is ticked, yet the value
    // falls back to "Thirds". Even the title "Thirds" ticks nothing, since rows match on the raw
    // value and not on the title.
    for (const QString& odd : {QStringLiteral("Thirds"), QStringLiteral(""), QStringLiteral("spiral")}) {
        EXPECT_TRUE(ticked(odd).isEmpty()) << odd.toStdString();
        EXPECT_EQ(CropBars::guideValue(odd), "Thirds");
    }
}

}
