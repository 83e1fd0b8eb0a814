/*
 * Checks the rules behind the custom size fields as plain functions, with no widget or focus
 * involved. Text is read as a whole number, two texts make a draft size, and a typed side gives
 * the text for the other side from the committed proportions. planCustomSize turns the same input
 * into what Apply and the link toggle show. An empty optional means no valid number or size, or,
 * for the linked update, that the other text is left alone.
 */
#include "BrevixUI/RailControls/CustomSizePlan.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

const PixelSize fullHD{1920, 1080};
using F = CustomSizeField;

}

TEST(CustomSizePlan, OnlyPlainAsciiWholeNumbersParse)
{
    EXPECT_EQ(CustomSize::parseWhole("1280"), 1280);
    EXPECT_EQ(CustomSize::parseWhole("+12"), 12);
    // Parsing accepts the whole qint64 range, negatives included. Limiting a side to 1 to 65535 is
    // left to the draft.
    EXPECT_EQ(CustomSize::parseWhole("-5"), -5);
    EXPECT_EQ(CustomSize::parseWhole("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(CustomSize::parseWhole("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // Nothing is trimmed and no grouping is accepted, and digits from other scripts fail too.
    // 9223372036854775808 is one past the largest qint64 and must fail rather than wrap.
    for (const char16_t* text : {u"", u"+", u"-", u"12a", u" 12", u"12 ", u"1,920", u"1 920", u"12.0", u"１２",
                                 u"١٢", u"9223372036854775808", u"123456789012345678901234567890", u"+-1", u"0x10"})
        EXPECT_FALSE(CustomSize::parseWhole(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST(CustomSizePlan, ADraftHasTwoSidesFromOneToTheLargestBoxSide)
{
    EXPECT_EQ(CustomSize::draft("800", "600"), (PixelSize{800, 600}));
    EXPECT_EQ(CustomSize::draft("65535", "1"), (PixelSize{65535, 1}));
    // The first pair is spelled out so that the list's type can be deduced from it; bare braces
    // alone would give none.
    for (auto [w, h] : {std::pair("", "600"), {"800", ""}, {"0", "600"}, {"800", "-1"}, {"8.5", "600"},
                        {"65536", "600"}, {"800", "99999999999"}})
        EXPECT_FALSE(CustomSize::draft(w, h)) << w << " x " << h;
}

TEST(CustomSizePlan, TheLinkedUpdateKeepsTheCommittedProportions)
{
    struct Case
    {
        F typed;
        const char* text;
        PixelSize committed;
        // Empty means the other field keeps its text.
        std::optional<QString> other;
    };
    // The result is typed x other side / typed side of the committed size: 1280 x 1080 / 1920 =
    // 720. A committed width of 0 gives no ratio, so the number is carried over as it is: 500
    // gives 500, and 70000 is refused for exceeding 65535.
    const QList<Case> cases{
        {F::width, "1280", fullHD, "720"},
        {F::width, "1", fullHD, "1"},   // 0.5625 is raised to 1
        {F::width, "+12", fullHD, "7"}, // 6.75
        {F::width, "0", fullHD, std::nullopt},
        {F::width, "-5", fullHD, std::nullopt},
        {F::width, "12a", fullHD, std::nullopt},
        {F::width, " 12", fullHD, std::nullopt},
        {F::width, "", fullHD, std::nullopt},
        {F::height, "540", fullHD, "960"},
        {F::width, "500", {0, 1080}, "500"},
        {F::width, "2", {2, 1}, "1"}, // exact halves of whole results still whole
        {F::width, "3", {2, 1}, "2"}, // 1.5 rounds away from zero
        // Beyond the largest box side, or beyond any number: the other text stays.
        {F::width, "9223372036854775807", {1, 65535}, std::nullopt},
        {F::height, "65535", {65535, 1}, std::nullopt},
        {F::width, "70000", {0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomSize::linkedText(true, c.typed, c.typed, c.text, c.committed), c.other) << c.text;

    // Typing the same field again never drifts from the committed ratio.
    EXPECT_EQ(CustomSize::linkedText(true, F::width, F::width, "1281", fullHD), "721");
    // 1281 gives 720.5625, shown as 721. Going back to 1280 gives 720 again, because each result
    // starts from the committed size and not from the rounded text.
    EXPECT_EQ(CustomSize::linkedText(true, F::width, F::width, "1280", fullHD), "720");
}

TEST(CustomSizePlan, TheLinkedUpdateRunsOnlyLinkedAndFromTheFocusedField)
{
    EXPECT_FALSE(CustomSize::linkedText(false, F::width, F::width, "1280", fullHD));
    EXPECT_FALSE(CustomSize::linkedText(true, std::nullopt, F::width, "1280", fullHD));
    // This stops the two fields from answering each other. Width 1281 writes height 721; were that
    // rewrite treated as typing, it would send back 1281.78 and turn the width into 1282.
    EXPECT_FALSE(CustomSize::linkedText(true, F::height, F::width, "1280", fullHD));
}

TEST(CustomSizePlan, ApplyOnlyForAValidDifferentSizeAndTheLinkLooks)
{
    // Valid but equal to the committed size, so there is nothing to apply. The three cases below
    // fail because one side is no valid number.
    EXPECT_FALSE(planCustomSize("1920", "1080", fullHD, true).canApply);
    EXPECT_FALSE(planCustomSize("", "1080", fullHD, true).canApply);
    EXPECT_FALSE(planCustomSize("0", "1080", fullHD, true).canApply);
    EXPECT_FALSE(planCustomSize("70000", "1080", fullHD, true).canApply);
    const CustomSizePlan different = planCustomSize("800", "600", fullHD, false);
    EXPECT_TRUE(different.canApply);
    EXPECT_TRUE(different.applyInInk);
    EXPECT_FALSE(different.linkInInk);
    EXPECT_FALSE(different.linkPlate);
    EXPECT_EQ(different.linkTip, "Link width and height");
    const CustomSizePlan linked = planCustomSize("800", "600", fullHD, true);
    EXPECT_TRUE(linked.linkInInk && linked.linkPlate);
    EXPECT_EQ(linked.linkTip, "Unlink width and height");
}
