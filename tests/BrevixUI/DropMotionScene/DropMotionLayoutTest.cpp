// Where the drop motion's marks lie: the full-size numbers at s = 1, the floors that keep the
// chooser's small boxes readable, and the scale that only the width sets.

#include "BrevixUI/DropMotionScene/DropMotionLayout.h"

#include <gtest/gtest.h>

TEST(DropMotionLayout, AtNineHundredWideEverythingHasItsFullSize)
{
    const double s = DropMotionLayout::scale(900);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileGap(s), 8);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileInset(s), 24);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileRadius(s), 8);
    EXPECT_DOUBLE_EQ(DropMotionLayout::glowDepth(s), 90);
    EXPECT_EQ(DropMotionLayout::cardSize(s), QSizeF(92, 68));
    EXPECT_DOUBLE_EQ(DropMotionLayout::cardRadius(s), 8);
    EXPECT_DOUBLE_EQ(DropMotionLayout::cardInnerRadius(s), 4);
    struct Place
    {
        QPointF offset;
        double angle;
    };
    const Place fanned[] = {{{-150, -74}, -14}, {{0, -110}, -2}, {{150, -70}, 13}};
    for (int card = 0; card < 3; ++card) {
        EXPECT_EQ(DropMotionLayout::cardPlace(card, s).offset, fanned[card].offset) << card;
        EXPECT_DOUBLE_EQ(DropMotionLayout::cardPlace(card, s).angle, fanned[card].angle) << card;
    }
    // Two rows of three inside the inset, 8 apart: (900 - 48 - 16) / 3 wide, (620 - 48 - 8) / 2 high.
    const auto tiles = DropMotionLayout::tiles({900, 620});
    EXPECT_EQ(tiles[0], QRectF(24, 24, 836.0 / 3, 282));
    EXPECT_EQ(tiles[2].right(), 900 - 24);
    EXPECT_EQ(tiles[3].top(), 24 + 282 + 8);
    EXPECT_EQ(tiles[5].bottom(), 620 - 24);
}

TEST(DropMotionLayout, SmallScenesKeepTheirFloors)
{
    const double s = DropMotionLayout::scale(132);
    EXPECT_DOUBLE_EQ(s, 0.33);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileGap(s), 4);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileInset(s), 8);
    EXPECT_DOUBLE_EQ(DropMotionLayout::tileRadius(s), 3);
    EXPECT_DOUBLE_EQ(DropMotionLayout::cardRadius(s), 3);
    EXPECT_DOUBLE_EQ(DropMotionLayout::cardInnerRadius(s), 2);
    EXPECT_NEAR(DropMotionLayout::glowDepth(s), 29.7, 1e-9);
    const auto tiles = DropMotionLayout::tiles({132, 84});
    for (const QRectF& tile : tiles)
        EXPECT_EQ(tile.size(), QSizeF(36, 32));
    // The cards and their places shrink with the scale; only their corners stop at a floor.
    EXPECT_NEAR(DropMotionLayout::cardSize(s).width(), 30.36, 1e-9);
    EXPECT_NEAR(DropMotionLayout::cardPlace(1, s).offset.y(), -36.3, 1e-9);
}

TEST(DropMotionLayout, OnlyTheWidthSetsTheScale)
{
    struct Case
    {
        double width;
        double scale;
    };
    for (const Case& c : {Case{0, 0.33}, Case{200, 0.33}, Case{296, 0.33}, Case{297, 0.33}, Case{450, 0.5},
                          Case{1200, 1200.0 / 900}, Case{3600, 4}})
        EXPECT_DOUBLE_EQ(DropMotionLayout::scale(c.width), c.scale) << c.width;
    // A tall narrow scene: the tiles grow in height, the gaps stay at the small scale's floor.
    const auto tiles = DropMotionLayout::tiles({200, 2000});
    EXPECT_DOUBLE_EQ(tiles[1].left() - tiles[0].right(), 4);
    EXPECT_DOUBLE_EQ(tiles[0].top(), 8);
    // Too small for any tile: empty, never negative.
    for (const QRectF& tile : DropMotionLayout::tiles({10, 10}))
        EXPECT_TRUE(tile.isEmpty());
}
