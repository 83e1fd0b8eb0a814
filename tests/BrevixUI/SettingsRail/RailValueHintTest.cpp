// The row's read-out and the hint under a control: how a long value gives way, and what a hint
// with a strong part draws.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

TEST(RailValue, TheNoteGoesFirstThenTheValueShrinksToHalfSizeBeforeItIsShortened)
{
    const UIFont value(15, Tokens::FontWeight::medium, true);
    const UIFont note(15);
    const std::optional<QString> aside = QString("smaller");
    const double natural = value.advance("1920 px") + 4 + note.advance("· smaller");

    const RailValuePlan roomy = planRailValue(value, note, "1920 px", aside, natural + 10);
    EXPECT_EQ(roomy.scale, 1);
    EXPECT_EQ(roomy.note, "· smaller");

    // Too narrow for both, wide enough for the value: the note gives way, the value keeps its size.
    const double valueOnly = value.advance("1920 px");
    const RailValuePlan tighter = planRailValue(value, note, "1920 px", aside, valueOnly + 1);
    EXPECT_EQ(tighter.scale, 1);
    EXPECT_EQ(tighter.text, "1920 px");
    EXPECT_TRUE(tighter.note.isEmpty());
    EXPECT_NEAR(tighter.width, valueOnly, 1e-9);

    // Narrower than the value: the value shrinks.
    const RailValuePlan smaller = planRailValue(value, note, "1920 px", aside, valueOnly * 0.8);
    EXPECT_LT(smaller.scale, 1);
    EXPECT_GE(smaller.scale, 0.5);
    EXPECT_LE(smaller.width, valueOnly * 0.8 + 0.5);

    // Narrower than half: half size, then "…".
    const RailValuePlan narrow = planRailValue(value, note, "1920 px", aside, natural * 0.3);
    EXPECT_EQ(narrow.scale, 0.5);
    EXPECT_LE(narrow.width, natural * 0.3 + 1e-6);
    EXPECT_TRUE(narrow.note.endsWith(QChar(0x2026)) || narrow.note.isEmpty() || narrow.text.endsWith(QChar(0x2026)));

    const RailValuePlan bare = planRailValue(value, note, "Original", std::nullopt, 300);
    EXPECT_TRUE(bare.note.isEmpty());
    EXPECT_NEAR(bare.width, value.advance("Original"), 1e-9);
}

TEST(RailValue, StaysOneLineTallWhateverItsWords)
{
    MemoryDefaultsStore store;
    RailValue value("<b>Print</b> & a very long preset name that goes on", QString("note"), store);
    // Drawn as typed: the markup is words.
    EXPECT_EQ(value.plan().text.left(3), "<b>");
    EXPECT_EQ(value.sizeHint().height(), int(std::ceil(value.valueFont().height())));
    EXPECT_EQ(value.minimumSizeHint().width(), 0);
}

TEST(RailHint, AStrongPartAloneAndWrappingKeepTheTopPadding)
{
    MemoryDefaultsStore store;
    RailHint strongOnly("", QString("Best for archiving."), store);
    EXPECT_EQ(strongOnly.accessibleName(), "Best for archiving.");
    const int oneLine = strongOnly.heightForWidth(400);
    EXPECT_EQ(oneLine, int(std::ceil(4 + strongOnly.font().height())));

    RailHint wraps("About 9% smaller. A second or two an image. ", QString("Slow."), store);
    EXPECT_EQ(wraps.lineCountFor(1000), 1);
    EXPECT_GE(wraps.lineCountFor(60), 3);
    EXPECT_GT(wraps.heightForWidth(60), wraps.heightForWidth(1000));

    TextScale::setHarnessOverride(200);
    EXPECT_EQ(wraps.font().pixelSize(), 22);
    TextScale::setHarnessOverride(std::nullopt);
}
