/*
 * Checks the row of size pills from the plan up to the live widget. planShapePills turns a word
 * font, the selected shape and a width into one face per pill, with its rectangle, glyph box,
 * outline and state, and shapePillInks turns a state and a surface into colours; both are tested
 * without a widget. The last test then drives RailShapePills through its binding, aiming clicks at
 * rectangles read from the widget's own plan, so it does not depend on where the pills land.
 */
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCensus.h"
#include "BrevixUI/RailControls/RailShapePills.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The plan is told the text size through this font alone; no percentage is passed to it.
UIFont words(double percent = 100)
{
    return UIFont(ShapePillsPlan::wordSize * percent / 100, Tokens::FontWeight::medium);
}

// An endless width leaves the plan no edge to wrap at.
const double open = std::numeric_limits<double>::infinity();

}

TEST(ShapePillsPlan, SevenPillsInOrderWithTheirGlyphsCentred)
{
    const ShapePillsPlan plan = planShapePills(words(), SizeShape::square, std::nullopt, open);
    QStringList shown;
    for (const ShapePillFace& face : plan.pills)
        shown.append(face.word);
    EXPECT_EQ(shown, QStringList({"Auto", "Custom", "Square", "4:5", "3:2", "16:9", "9:16"}));
    EXPECT_EQ(plan.pills[0].symbol, "wand.and.rays");
    EXPECT_EQ(plan.pills[1].symbol, "crop");

    // One outline for each ratio pill, in order: 10 by 12.5 is 4:5 and 15 by 10 is 3:2. Auto and
    // Custom carry symbols instead, which is why the loop starts at 2 and looks up i - 2.
    const QList<QSizeF> outlines{{12, 12}, {10, 12.5}, {15, 10}, {16, 9}, {9, 16}};
    for (int i = 2; i < 7; ++i) {
        const ShapePillFace& face = plan.pills[i];
        EXPECT_TRUE(face.symbol.isEmpty());
        EXPECT_EQ(face.outline.size(), outlines[i - 2]) << face.word.toStdString();
        EXPECT_EQ(face.outline.center(), face.glyphBox.center());
        EXPECT_EQ(face.glyphBox.size(), QSizeF(20, 20));
        // 8 before the glyph, 6 between glyph and word, 12 after the word.
        EXPECT_DOUBLE_EQ(face.glyphBox.left() - face.rect.left(), 8);
        EXPECT_DOUBLE_EQ(face.rect.width(), 8 + 20 + 6 + words().advance(face.word) + 12);
        EXPECT_DOUBLE_EQ(face.rect.height(), 32);
    }
    EXPECT_EQ(plan.pills[2].state, ShapePillState::selected);
    EXPECT_EQ(plan.pills[3].state, ShapePillState::rest);
}

TEST(ShapePillsPlan, AtLargerTextTheGlyphsGrowWithTheWordsAsFarAsThePillHoldsThem)
{
    // The outlines keep the words' scale until the tallest, 9:16, would come within 3 points of
    // the capsule's edges; the pills stay 32 high.
    const struct
    {
        double percent;
        // The tallest outline is 16 high and may fill 32 - 2 * 3 = 26, so growth stops at 26 / 16
        // = 1.625. At 150 % it still fits with 16 * 1.5 = 24; at 175 % it would need 28. The other
        // glyphs stop at the same factor.
        double grown;
    } scales[] = {{100, 1}, {125, 1.25}, {150, 1.5}, {175, 1.625}, {200, 1.625}};
    for (const auto& scale : scales) {
        const ShapePillsPlan plan = planShapePills(words(scale.percent), std::nullopt, std::nullopt, 300);
        for (const ShapePillFace& face : plan.pills) {
            EXPECT_DOUBLE_EQ(face.rect.height(), 32) << scale.percent;
            EXPECT_DOUBLE_EQ(face.glyphBox.width(), 20 * scale.grown) << scale.percent;
            // 2.99 rather than 3 leaves room for floating-point error at the capped sizes, where
            // the tallest outline touches the limit.
            EXPECT_TRUE(face.outline.isEmpty() || face.rect.adjusted(0, 2.99, 0, -2.99).contains(face.outline))
                << scale.percent;
        }
        EXPECT_EQ(plan.pills[2].outline.size(), QSizeF(12, 12) * scale.grown) << scale.percent;
        EXPECT_EQ(plan.pills[6].outline.size(), QSizeF(9, 16) * scale.grown) << scale.percent;
    }
    const ShapePillsPlan plan = planShapePills(words(200), std::nullopt, std::nullopt, 300);
    // Wrapped in order, lines 6 apart.
    double lastTop = 0;
    for (const ShapePillFace& face : plan.pills) {
        // The next line starts 32 + 6 = 38 lower. Each pill may stay on the line or move down one,
        // and a last top above 0 proves that at least one wrap happened.
        EXPECT_TRUE(face.rect.top() == lastTop || face.rect.top() == lastTop + 38) << face.word.toStdString();
        lastTop = face.rect.top();
    }
    EXPECT_GT(lastTop, 0);
}

TEST(ShapePillsPlan, InksByStateAndSurface)
{
    const Theme theme = BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
    for (bool dark : {true, false}) {
        const ThemedColor c(theme, dark);
        const ShapePillInks selected = shapePillInks(ShapePillState::selected, c, "card");
        EXPECT_EQ(selected.capsule, c.brand());
        EXPECT_EQ(selected.glyph, c.onBrand());
        EXPECT_EQ(selected.word, c.onBrand());
        const ShapePillInks hovered = shapePillInks(ShapePillState::hovered, c, "panel");
        EXPECT_EQ(hovered.capsule, c("rowLift"));
        EXPECT_EQ(hovered.glyph, c("text3"));
        EXPECT_EQ(hovered.word, c("text1"));
        const ShapePillInks rest = shapePillInks(ShapePillState::rest, c, "well");
        EXPECT_EQ(rest.capsule, c("controlRest"));
        EXPECT_EQ(rest.glyph, c("text3"));
        EXPECT_EQ(rest.word, c("text2"));
        EXPECT_EQ(shapePillInks(ShapePillState::rest, c, "card").glyph, c("text2"));
    }
}

TEST(RailShapePills, ClicksHoverAndWhatIsSpoken)
{
    MemoryDefaultsStore store;
    SizeShape shape = SizeShape::threeTwo;
    QList<SizeShape> writes;
    RailShapePills pills({[&] { return shape; }, [&](const SizeShape& s) {
                              shape = s;
                              writes.append(s);
                          }},
                         store);
    pills.resize(pills.sizeHint().width(), 32);
    pills.show();
    const ShapePillsPlan plan = pills.plan();
    // Pill 4 is 3:2, the shape already selected: the click is written all the same.
    QTest::mouseClick(&pills, Qt::LeftButton, {}, plan.pills[4].rect.center().toPoint());
    QTest::mouseClick(&pills, Qt::LeftButton, {}, plan.pills[0].rect.center().toPoint());
    EXPECT_EQ(writes, QList<SizeShape>({SizeShape::threeTwo, SizeShape::automatic}));

    // A selected pill under the pointer keeps its selected colours.
    pills.hoverEntered(0);
    EXPECT_EQ(pills.plan().pills[0].state, ShapePillState::selected);
    pills.hoverEntered(1);
    // The leave for pill 0 arrives after the enter for pill 1 and must not clear the newer hover.
    pills.hoverLeft(0);
    EXPECT_EQ(pills.plan().pills[1].state, ShapePillState::hovered);

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&pills);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), "Size");
    ASSERT_EQ(group->childCount(), 7);
    EXPECT_EQ(group->child(3)->text(QAccessible::Name), "4:5");
    EXPECT_TRUE(group->child(0)->state().checked);
    EXPECT_FALSE(group->child(3)->state().checked);

    const QList<PointerCensus::Control> census = PointerCensus::controls(&pills);
    ASSERT_EQ(census.size(), 7);
    EXPECT_EQ(census[5].exemption, QString("the pill is its own ratio"));
}
