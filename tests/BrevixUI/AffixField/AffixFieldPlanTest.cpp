/*
 * Checks the layout of the affix box as plain numbers, with no widget shown. Each test hands
 * planAffixField a field flag, optional texts, a count, fonts and an offered width, then compares
 * the returned boxes and texts with values worked out here. Expected text widths are measured with
 * the same fonts the plan receives, so they follow the font in use.
 */
#include "BrevixUI/AffixField/AffixFieldPlan.h"

#include <gtest/gtest.h>

namespace {

AffixFieldFonts fonts()
{
    return {UIFont(13), UIFont(13, Tokens::FontWeight::semibold), UIFont(13, Tokens::FontWeight::regular, true)};
}

const QString source = QStringLiteral("IMG_2041.jpg");
const QString result = QStringLiteral("IMG_2041-web.jpg");

}

TEST(AffixFieldPlan, CountTextsAreWholeWithoutGroupingAndLedByTheNote)
{
    EXPECT_EQ(affixCountText(1, std::nullopt), "1 file");
    EXPECT_EQ(affixCountText(0, std::nullopt), "0 files");
    EXPECT_EQ(affixCountText(1234, std::nullopt), "1234 files");
    EXPECT_EQ(affixCountText(3, QString("names unchanged")), "names unchanged · 3 files");
    // The arrow and its spaces belong to the source text, so the result can start exactly where
    // the source box ends. With a note the arrow is dropped.
    EXPECT_EQ(affixSourceText(source, std::nullopt), "IMG_2041.jpg → ");
    EXPECT_EQ(affixSourceText(source, QString("names unchanged")), "IMG_2041.jpg");
}

TEST(AffixFieldPlan, TheFieldAndDividerComeFirstAndTheCountSitsAtTheRightEnd)
{
    const AffixFieldPlan plan = planAffixField(true, source, result, 12, std::nullopt, fonts(), 600);
    EXPECT_EQ(plan.field, QRectF(0, 0, 104, 30));
    EXPECT_EQ(plan.divider, QRectF(104, 0, 1, 30));
    EXPECT_EQ(plan.example, AffixExample::full);
    EXPECT_DOUBLE_EQ(plan.sourceBox->left(), 105 + 8);
    EXPECT_DOUBLE_EQ(plan.resultBox->left(), plan.sourceBox->right());
    EXPECT_DOUBLE_EQ(plan.countBox.right(), 600 - 8);
    EXPECT_EQ(plan.countText, "12 files");

    const AffixFieldPlan readOnly = planAffixField(false, source, std::nullopt, 3, QString("names unchanged"), fonts(), 600);
    EXPECT_FALSE(readOnly.field);
    EXPECT_FALSE(readOnly.divider);
    // Without a field the divider goes too, leaving just the 8 of padding before the source.
    EXPECT_DOUBLE_EQ(readOnly.sourceBox->left(), 8);
    EXPECT_EQ(readOnly.sourceText, "IMG_2041.jpg");
    EXPECT_FALSE(readOnly.resultBox);

    // A missing source still counts as full: the result takes its place at 104 + 1 + 8 = 113.
    const AffixFieldPlan noSource = planAffixField(true, std::nullopt, result, 2, std::nullopt, fonts(), 600);
    EXPECT_EQ(noSource.example, AffixExample::full);
    EXPECT_DOUBLE_EQ(noSource.resultBox->left(), 113);
}

TEST(AffixFieldPlan, AsTheBoxNarrowsTheExampleGivesWayWholeAndTheCountStays)
{
    const AffixFieldFonts f = fonts();
    const double count = f.count.advance("12 files");
    const double full = f.source.advance(source + " → ") + f.result.advance(result);
    const double fixed = 105 + 16 + 12 + count; // field, divider, padding, least gap, count
    struct Case
    {
        double width;
        AffixExample example;
    };
    // The widths sit one apart around each threshold: the whole example needs its full advance,
    // the result alone needs 180 of room. The second row relies on a full example of at least 181,
    // or full - 1 would already fall below 180, so a much shorter sample name would break it.
    for (const Case& c : {Case{fixed + full, AffixExample::full}, Case{fixed + full - 1, AffixExample::resultAlone},
                          Case{fixed + 180, AffixExample::resultAlone}, Case{fixed + 179, AffixExample::none},
                          Case{40, AffixExample::none}}) {
        const AffixFieldPlan plan = planAffixField(true, source, result, 12, std::nullopt, f, c.width);
        EXPECT_EQ(plan.example, c.example) << c.width;
        EXPECT_DOUBLE_EQ(plan.countBox.width(), count);
        EXPECT_DOUBLE_EQ(plan.countBox.right(), c.width - 8);
        if (plan.resultBox) {
            EXPECT_DOUBLE_EQ(plan.resultBox->width(), f.result.advance(result)); // never cut
            // The 1e-9 absorbs rounding in the summed widths, so a gap of exactly 12 passes.
            EXPECT_LE(plan.resultBox->right() + 12, plan.countBox.left() + 1e-9);
        }
    }
    // Offered more than 760, the box stays 760 at the leading edge.
    const AffixFieldPlan wide = planAffixField(true, source, result, 12, std::nullopt, f, 2000);
    EXPECT_EQ(wide.box, QRectF(0, 0, 760, 30));
    EXPECT_DOUBLE_EQ(wide.countBox.right(), 752);
}
