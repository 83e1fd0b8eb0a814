/*
 * Tests the arithmetic behind turning and straightening without any widget: quarter turns and
 * flips, the list of sent values awaiting their echo, and the slider's mapping between pixels and
 * degrees. TurnAngles keeps its sent angles in an Authored list, so the settling rules checked on
 * the list also decide which angle is shown.
 */
#include "BrevixUI/CropBar/TurnPlan.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns wrap round: right from 3 gives 0, left from 0 gives 3. For a picture lying on its side, a
// horizontal flip also adds a half turn (1 to 3), while a vertical one only toggles the flip.
TEST(TurnPlan, ButtonsTurnAndFlipWithinZeroToThree)
{
    struct Case
    {
        TurnButton button;
        Orientation from;
        Orientation to;
    };
    for (const Case& c : {Case{TurnButton::turnRight, {3, false}, {0, false}},
                          Case{TurnButton::turnLeft, {0, true}, {3, true}},
                          Case{TurnButton::flipHorizontally, {1, false}, {3, true}},
                          Case{TurnButton::flipVertically, {1, false}, {1, true}}}) {
        const Orientation got = TurnPlan::apply(c.button, c.from);
        EXPECT_EQ(got, c.to) << int(c.button);
    }
    // Flipping twice must restore the start at every quarter turn, including the wrap past 3.
    for (TurnButton flip : {TurnButton::flipHorizontally, TurnButton::flipVertically})
        for (int turns = 0; turns < 4; ++turns) {
            const Orientation start(turns, false);
            EXPECT_EQ(TurnPlan::apply(flip, TurnPlan::apply(flip, start)), start);
        }
}

// Recording 0 to 256 drops the oldest, 0. An echo settles its own entry and all older ones, so 10
// leaves 11 first; a value not in the list came from elsewhere and empties it.
TEST(Authored, KeepsTheNewest256AndSettlesUpToTheEcho)
{
    Authored<double> list;
    for (int i = 0; i < 257; ++i)
        list.record(i);
    ASSERT_EQ(list.pending().size(), 256);
    EXPECT_EQ(list.pending().first(), 1);
    list.settle(1);
    EXPECT_EQ(list.pending().size(), 255);
    EXPECT_EQ(list.pending().first(), 2);
    list.settle(10);
    EXPECT_EQ(list.pending().first(), 11);
    list.settle(-7);
    EXPECT_TRUE(list.pending().isEmpty());
}

// An empty result means there is nothing to send. Angles are rounded to tenths (2.04 becomes 2),
// held within 45 either way, and snapped to 0 near level, as 0.2 is.
TEST(TurnAngles, SendsClampedNewAnglesOnceAndShowsTheNewestPending)
{
    TurnAngles angles(2);
    EXPECT_FALSE(angles.set(2.0));  // what the owner has already
    EXPECT_FALSE(angles.set(2.04)); // the same once clamped
    EXPECT_EQ(angles.set(5), 5);
    EXPECT_FALSE(angles.set(5));
    EXPECT_EQ(angles.set(0.2), 0);
    EXPECT_EQ(angles.set(60), 45);
    EXPECT_EQ(angles.shown(), 45);

    angles.ownerChanged(5); // an older echo: the newest stays shown
    EXPECT_EQ(angles.shown(), 45);
    EXPECT_EQ(angles.authored().pending(), (QList<double>{0, 45}));
    angles.ownerChanged(-3); // from elsewhere (an undo): shown at once
    EXPECT_EQ(angles.shown(), -3);
    EXPECT_TRUE(angles.authored().pending().isEmpty());
}

// The knob's centre travels from 7 to 207, so 200 pixels span 90 degrees: 157 is 50 past the
// middle, giving 22.5. A width of 14 or less leaves no travel, and the angle is then 0.
TEST(StraightenSliderMath, KnobAndPointerMapTheRange)
{
    const double w = 214;
    EXPECT_DOUBLE_EQ(StraightenSlider::knobCentre(w, -45), 7);
    EXPECT_DOUBLE_EQ(StraightenSlider::knobCentre(w, 0), 107);
    EXPECT_DOUBLE_EQ(StraightenSlider::knobCentre(w, 45), 207);
    EXPECT_DOUBLE_EQ(StraightenSlider::knobCentre(w, std::numeric_limits<double>::quiet_NaN()), 107);
    EXPECT_EQ(StraightenSlider::angleAt(-50, w), -45);
    EXPECT_EQ(StraightenSlider::angleAt(500, w), 45);
    EXPECT_EQ(StraightenSlider::angleAt(107.4, w), 0); // inside the level band snaps
    EXPECT_EQ(StraightenSlider::angleAt(157, w), 22.5);
    for (double narrow : {14.0, 10.0, 0.0})
        EXPECT_EQ(StraightenSlider::angleAt(3, narrow), 0);
    // A press on the knob (7 either side of its centre) holds it where it is; beside it, none.
    EXPECT_DOUBLE_EQ(StraightenSlider::grabOffset(104, w, 0), -3);
    // At 22.5 the knob is centred on 157, so 164 is still on its rim and 165 is just off it.
    EXPECT_DOUBLE_EQ(StraightenSlider::grabOffset(164, w, 22.5), 7);
    EXPECT_EQ(StraightenSlider::grabOffset(165, w, 22.5), 0);
    EXPECT_EQ(StraightenSlider::angleAt(104 - StraightenSlider::grabOffset(104, w, 0), w), 0);
}

// Steps are 0.1, but anything inside the level band would snap back to 0. Leaving it therefore
// jumps to 0.3, and stepping down from 0.3 lands on 0.
TEST(StraightenSliderMath, AStepFromLevelLeavesTheLevelBand)
{
    struct Case
    {
        double from;
        int direction;
        double to;
    };
    for (const Case& c : {Case{0, 1, 0.3}, Case{0, -1, -0.3}, Case{0.1, 1, 0.3}, Case{0.3, 1, 0.4}, Case{0.3, -1, 0},
                          Case{-2.5, -1, -2.6}, Case{45, 1, 45}, Case{-45, -1, -45}}) {
        EXPECT_DOUBLE_EQ(StraightenSlider::stepped(c.from, c.direction), c.to) << c.from << " " << c.direction;
    }
}

}
