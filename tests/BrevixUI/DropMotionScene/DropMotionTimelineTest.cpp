// The drop motion's timing on an explicit clock: the staggered entrance and exit of the tiles and
// cards, changes at once when not animated, and Breath's glow fading in, breathing (for as long
// as it is active, once, or held steady with reduced motion) and going out.

#include "BrevixUI/DropMotionScene/DropMotionTimeline.h"

#include <gtest/gtest.h>

namespace {

DropMotionTimeline timeline(DropMotion motion)
{
    DropMotionTimeline line;
    line.setMotion(motion);
    return line;
}

}

TEST(DropMotionTimeline, TilesComeInOneAfterAnother)
{
    DropMotionTimeline line = timeline(DropMotion::tiles);
    line.setActive(true, 1000, true);
    EXPECT_TRUE(line.moving(1000));
    // 0.1 s in: the first tile is partly in, the second row has not begun.
    const double first = line.shown(0, 1100);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1);
    EXPECT_GT(first, line.shown(2, 1100));
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(line.shown(i, 1100), 0) << i;
    // Each tile takes 0.26 s after its 0.04 s step: the last is in at 0.46 s, and then all rest.
    EXPECT_LT(line.shown(5, 1000 + 200 + 259), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(line.shown(i, 1000 + 460), 1) << i;
    EXPECT_FALSE(line.moving(1000 + 460));
}

TEST(DropMotionTimeline, SwitchedOffMidEntranceTheyLeaveWithTheSameStagger)
{
    DropMotionTimeline line = timeline(DropMotion::fan);
    line.setActive(true, 0, true);
    const double card0 = line.shown(0, 100);
    ASSERT_GT(card0, 0);
    EXPECT_EQ(line.shown(2, 60), 0);
    line.setActive(false, 100, true);
    // Each card sets off from where it was, in turn: card 0 at once, card 1 0.04 s later.
    EXPECT_DOUBLE_EQ(line.shown(0, 100), card0);
    EXPECT_LT(line.shown(0, 130), card0);
    const double card1 = line.shown(1, 100);
    EXPECT_DOUBLE_EQ(line.shown(1, 140), card1);
    EXPECT_LT(line.shown(1, 170), card1);
    // Cards take 0.46 s: all gone 0.08 + 0.46 s after the change.
    EXPECT_TRUE(line.moving(100 + 539));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line.shown(i, 100 + 540), 0) << i;
    EXPECT_FALSE(line.moving(100 + 540));
}

TEST(DropMotionTimeline, UnanimatedChangesTakeEffectAtOnce)
{
    for (DropMotion motion : DropMotions::all) {
        SCOPED_TRACE(int(motion));
        DropMotionTimeline line = timeline(motion);
        line.setActive(true, 0, false);
        EXPECT_EQ(line.shown(5, 0), 1);
        EXPECT_DOUBLE_EQ(line.glowOpacity(0), DropMotionTimeline::glowRest);
        EXPECT_FALSE(line.moving(0));
        line.setActive(false, 10, false);
        EXPECT_EQ(line.shown(0, 10), 0);
        EXPECT_EQ(line.glowOpacity(10), 0);
        EXPECT_FALSE(line.moving(10));
    }
}

TEST(DropMotionTimeline, AnotherMotionStandsWhereActivePutsIt)
{
    DropMotionTimeline line = timeline(DropMotion::tiles);
    line.setActive(true, 0, true);
    line.setMotion(DropMotion::fan);
    EXPECT_EQ(line.shown(0, 10), 1);
    EXPECT_FALSE(line.moving(10));
}

TEST(DropMotionTimeline, BreathFadesInAndBreathes)
{
    struct Case
    {
        const char* name;
        bool repeats;
        bool reduced;
        bool animated;
        double at200, at800, at1200, at1600, at5000; // glow opacity at these times (ms)
        bool movingLate;
    };
    const double rest = DropMotionTimeline::glowRest;
    // Ease-in-out 0.55 → 1 over 0.8 s: half-way (0.775) at 0.4 s into a swing.
    for (const Case& c : {
             Case{"for as long as it is active", true, false, true, -1, 1, 0.775, rest, -1, true},
             Case{"once", false, false, true, -1, 1, 1, 1, 1, false},
             Case{"held with reduced motion", true, true, false, 1, 1, 1, 1, 1, false},
             Case{"not animated, still breathing", true, false, false, -1, 1, 0.775, rest, -1, true},
         }) {
        SCOPED_TRACE(c.name);
        DropMotionTimeline line = timeline(DropMotion::breath);
        line.setActive(true, 0, c.animated);
        line.breathe(0, c.repeats, c.reduced);
        EXPECT_TRUE(line.isBreathing());
        if (c.at200 >= 0)
            EXPECT_NEAR(line.glowOpacity(200), c.at200, 1e-9);
        else
            EXPECT_GT(line.glowOpacity(200), rest);
        EXPECT_NEAR(line.glowOpacity(800), c.at800, 1e-9);
        EXPECT_NEAR(line.glowOpacity(1200), c.at1200, 1e-9);
        EXPECT_NEAR(line.glowOpacity(1600), c.at1600, 1e-9);
        if (c.at5000 >= 0) {
            EXPECT_NEAR(line.glowOpacity(5000), c.at5000, 1e-9);
        }
        EXPECT_EQ(line.moving(5000), c.movingLate);
    }
}

TEST(DropMotionTimeline, BreathGoesOutFromWhereverItIs)
{
    DropMotionTimeline line = timeline(DropMotion::breath);
    // Fading in: 0 towards 0.55 over 0.2 s, ease-out.
    line.setActive(true, 0, true);
    EXPECT_EQ(line.glowOpacity(0), 0);
    EXPECT_GT(line.glowOpacity(100), DropMotionTimeline::glowRest / 2);
    line.breathe(0, true, false);
    const double before = line.glowOpacity(500);
    line.setActive(false, 500, true);
    EXPECT_FALSE(line.isBreathing());
    EXPECT_NEAR(line.glowOpacity(500), before, 1e-9);
    EXPECT_LT(line.glowOpacity(600), before);
    EXPECT_EQ(line.glowOpacity(700), 0);
    EXPECT_FALSE(line.moving(700));
    // Breathing needs an active scene.
    line.breathe(800, true, false);
    EXPECT_FALSE(line.isBreathing());
}
