// The tiles' eased values: where each is at the start, half-way and the end of its change, what
// reduced motion leaves of them, and when nothing is left moving.
#include "BrevixUI/ContactSheet/TileMotion.h"

#include <gtest/gtest.h>

using SheetTile::Frame;
using SheetTile::Rest;
using SheetTile::TileMotion;

namespace {

// One pointer flag drives three targets, since hover, zoom and label are separate values in the
// frame and are checked separately below.
Rest rest(bool grey, bool hovered, bool chips)
{
    Rest r;
    r.grey = grey;
    r.hovered = hovered;
    r.zoomed = hovered;
    r.labelled = hovered;
    r.chips = chips;
    return r;
}

// Ease-out half-way: 1 − (1 − ½)² of the way.
constexpr double halfWay = 0.75;

}

TEST(TileMotion, aTileSeenForTheFirstTimeStartsAtRest)
{
    // With no earlier value to ease from, the first aim sets the tile straight to its target, so a
    // sheet that has just opened does not animate. Asking for a tile that was never aimed gives
    // zeros.
    TileMotion motion;
    motion.aim(1, rest(true, true, true), 1000, false);
    const Frame f = motion.at(1, 1000);
    EXPECT_EQ(f.grey, 1);
    EXPECT_EQ(f.zoom, 1);
    EXPECT_EQ(f.chips, 1);
    EXPECT_EQ(f.chipsScale, 1);
    EXPECT_FALSE(motion.moving(1000));
    EXPECT_EQ(motion.at(2, 1000).grey, 0) << "an unknown tile is at rest, off";
}

TEST(TileMotion, eachChangeEasesOutOverItsOwnTime)
{
    // The pointer to member lets one table check different values of the frame through the same
    // loop.
    struct Case
    {
        const char* what;
        Rest from, to;
        int ms;
        double Frame::*value;
        double start, end;
    };
    const Case cases[] = {
        {"develop", rest(true, false, false), rest(false, false, false), 300, &Frame::grey, 1, 0},
        {"back into work", rest(false, false, false), rest(true, false, false), 300, &Frame::grey, 0, 1},
        {"hover zoom", rest(false, false, false), rest(false, true, false), 200, &Frame::zoom, 0, 1},
        {"hover label", rest(false, true, false), rest(false, false, false), 200, &Frame::label, 1, 0},
        {"caption name", rest(false, false, false), rest(false, true, false), 200, &Frame::hover, 0, 1},
        {"chips alone", rest(false, false, false), rest(false, false, true), 200, &Frame::chips, 0, 1},
        {"chips with the develop", rest(true, false, false), rest(false, false, true), 300, &Frame::chips, 0, 1},
        {"chips leaving", rest(false, false, true), rest(false, false, false), 200, &Frame::chips, 1, 0},
    };
    for (const Case& c : cases) {
        TileMotion motion;
        motion.aim(7, c.from, 0, false);
        // The first aim only puts the tile at rest; this second one starts the change, so times
        // count from 100. For the develop, 250 is half-way: 1 + (0 − 1) × 0.75 = 0.25. It still
        // moves at 399 and has stopped at 400, the exact end.
        motion.aim(7, c.to, 100, false);
        EXPECT_DOUBLE_EQ(motion.at(7, 100).*c.value, c.start) << c.what;
        EXPECT_DOUBLE_EQ(motion.at(7, 100 + c.ms / 2).*c.value, c.start + (c.end - c.start) * halfWay) << c.what;
        EXPECT_TRUE(motion.moving(100 + c.ms - 1)) << c.what;
        EXPECT_DOUBLE_EQ(motion.at(7, 100 + c.ms).*c.value, c.end) << c.what;
        EXPECT_FALSE(motion.moving(100 + c.ms)) << c.what;
    }
}

TEST(TileMotion, chipsGrowFromSlightlySmallerAsTheyFadeIn)
{
    TileMotion motion;
    motion.aim(1, rest(false, false, false), 0, false);
    motion.aim(1, rest(false, false, true), 0, false);
    EXPECT_DOUBLE_EQ(motion.at(1, 0).chipsScale, 0.94);
    // The scale follows the same curve as the fade: half-way in it is 0.94 + 0.06 × 0.75 = 0.985,
    // and half-way out 0.94 + 0.06 × 0.25 = 0.955.
    EXPECT_DOUBLE_EQ(motion.at(1, 100).chipsScale, 0.94 + 0.06 * halfWay);
    EXPECT_DOUBLE_EQ(motion.at(1, 200).chipsScale, 1);
    motion.aim(1, rest(false, false, false), 300, false);
    EXPECT_DOUBLE_EQ(motion.at(1, 400).chipsScale, 0.94 + 0.06 * (1 - halfWay)) << "and shrink as they go";
}

TEST(TileMotion, aChangeOfMindEasesBackFromWhereTheValueIs)
{
    TileMotion motion;
    motion.aim(1, rest(false, false, false), 0, false);
    motion.aim(1, rest(false, true, false), 0, false);
    // The new change starts from the current 0.75 and takes a full 200 ms from 100, rather than
    // the time already spent. Half-way, at 200, a quarter of 0.75 is left, 0.1875, and it reaches
    // 0 at 300.
    motion.aim(1, rest(false, false, false), 100, false); // the pointer left half-way
    EXPECT_DOUBLE_EQ(motion.at(1, 100).zoom, halfWay) << "no jump";
    EXPECT_DOUBLE_EQ(motion.at(1, 200).zoom, halfWay * (1 - halfWay));
    EXPECT_EQ(motion.at(1, 300).zoom, 0);
}

TEST(TileMotion, reducedMotionChangesAtOnceButTheChipsStillFade)
{
    TileMotion motion;
    // Reduced motion is passed with each aim, not when the value is read, so it settles how that
    // change will run.
    motion.aim(1, rest(true, false, false), 0, true);
    motion.aim(1, rest(false, true, false), 50, true);
    const Frame now = motion.at(1, 50);
    EXPECT_EQ(now.grey, 0);
    EXPECT_EQ(now.zoom, 1);
    EXPECT_EQ(now.label, 1);
    EXPECT_EQ(now.hover, 1);
    EXPECT_FALSE(motion.moving(50)) << "nothing for the clock";

    // The chips keep their 200 ms under reduced motion: begun at 100, half-way at 200 and done at
    // 300. The clock is therefore still needed here, unlike for the change before.
    motion.aim(1, rest(false, true, true), 100, true);
    EXPECT_DOUBLE_EQ(motion.at(1, 200).chips, halfWay) << "a plain fade";
    EXPECT_EQ(motion.at(1, 200).chipsScale, 1) << "without the scale";
    EXPECT_TRUE(motion.moving(200));
    EXPECT_FALSE(motion.moving(300));
}

TEST(TileMotion, tilesWhosePicturesLeftAreForgotten)
{
    TileMotion motion;
    motion.aim(1, rest(true, false, false), 0, false);
    motion.aim(2, rest(true, false, false), 0, false);
    motion.aim(1, rest(false, false, false), 10, false);
    EXPECT_TRUE(motion.moving(10));
    // Tile 1 is dropped at the very start of a develop that would have run until 310. Had its
    // state been kept, the aim at 20 would find it still mostly grey; reading 0 shows that it
    // began afresh. Tile 2, which was kept, holds its grey.
    motion.keepOnly({2});
    EXPECT_FALSE(motion.moving(10)) << "a gone tile keeps no clock running";
    motion.aim(1, rest(false, false, false), 20, false);
    EXPECT_EQ(motion.at(1, 20).grey, 0) << "back again, it starts at rest";
    EXPECT_EQ(motion.at(2, 20).grey, 1);
}
