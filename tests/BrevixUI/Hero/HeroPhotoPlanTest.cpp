// The photo stage's rules without a window: when the summary block shows, what fades, and where
// the block and the controls go.

#include "BrevixUI/Hero/HeroPhotoPlan.h"

#include <gtest/gtest.h>

using namespace HeroPhotoPlan;

TEST(HeroPhotoPlan, BlockShowsOnlyWhenNothingHidesIt)
{
    struct Case
    {
        bool stepsAside, hidesHero, overlays, heroNumber, shows;
    };
    const Case cases[] = {
        {false, false, true, true, true},
        {true, false, true, true, false},   // the pointer is over the pictures
        {false, true, true, true, false},   // every tile shows its sizes
        {false, false, false, true, false}, // overlays off, whatever the number says
        {false, false, true, false, false}, // the number off while overlays stay on
    };
    for (const Case& c : cases) {
        HeroPhotoPlan::Inputs in;
        in.stepsAside = c.stepsAside;
        in.hidesHero = c.hidesHero;
        EXPECT_EQ(blockVisible(in, {c.overlays, c.heroNumber}), c.shows)
            << c.stepsAside << c.hidesHero << c.overlays << c.heroNumber;
    }
}

TEST(HeroPhotoPlan, OnlySteppingAsideAndTheCompactFormAnimate)
{
    const HeroPhotoPlan::Inputs rest;
    HeroPhotoPlan::Inputs aside = rest;
    aside.stepsAside = true;
    HeroPhotoPlan::Inputs compact = rest;
    compact.compact = true;
    HeroPhotoPlan::Inputs hidden = rest;
    hidden.hidesHero = true;
    HeroPhotoPlan::Inputs otherMode = rest;
    otherMode.mode = HeroBlock::Queued{QStringLiteral("3 MB"), 4, 1};
    HeroPhotoPlan::Inputs hiddenAndAside = hidden;
    hiddenAndAside.stepsAside = true;

    EXPECT_TRUE(animates(rest, aside, false));
    EXPECT_TRUE(animates(aside, rest, false));
    EXPECT_TRUE(animates(rest, compact, false));
    EXPECT_TRUE(animates(rest, hiddenAndAside, false)); // stepping aside carries the change with it
    EXPECT_FALSE(animates(rest, hidden, false));
    EXPECT_FALSE(animates(rest, otherMode, false));
    EXPECT_FALSE(animates(rest, aside, true)); // reduced motion
    EXPECT_FALSE(animates(rest, compact, true));
}

TEST(HeroPhotoPlan, BlockLiesAlongTheBottomAtFullWidth)
{
    EXPECT_EQ(blockFrame(QSize(900, 600), 180), QRect(0, 420, 900, 180));
    // Never taller than the stage, never above its top.
    EXPECT_EQ(blockFrame(QSize(900, 100), 180), QRect(0, 0, 900, 100));
    EXPECT_EQ(blockFrame(QSize(0, 0), 180), QRect(0, 0, 0, 0));
}

TEST(HeroPhotoPlan, ControlsSitBottomCentredSixteenPointsUp)
{
    // A row that takes the area it is given: everything above the padding.
    EXPECT_EQ(chromeFrame(QSize(900, 620), QSize(-1, -1), true, true), QRect(0, 0, 900, 604));
    // A row of its own size: centred, its foot 16 pt above the stage's.
    EXPECT_EQ(chromeFrame(QSize(900, 620), QSize(200, 40), false, false), QRect(350, 564, 200, 40));
    // Wider than the stage: the stage's width; a stage lower than the padding leaves no room.
    EXPECT_EQ(chromeFrame(QSize(100, 620), QSize(200, 40), false, false), QRect(0, 564, 100, 40));
    EXPECT_EQ(chromeFrame(QSize(900, 10), QSize(200, 40), false, false), QRect(350, 0, 200, 0));
}
