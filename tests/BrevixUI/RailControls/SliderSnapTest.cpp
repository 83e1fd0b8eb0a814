#include "BrevixUI/RailControls/SliderSnap.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SliderSnap, SnapsToTheNearestStepHalvesAwayFromZeroThenHoldsInRange)
{
    struct Case
    {
        double value, step, lower, upper, stored;
    };
    for (const Case& c : {Case{7, 2, 0, 100, 8}, Case{5, 2, 0, 100, 6}, Case{-5, 2, -10, 10, -6},
                          Case{0.1, 0.3, 0.1, 1, 0.1}, // 0 is raised to the lower bound
                          Case{1, 0.3, 0.1, 1, 0.9},   // three steps, not the upper bound
                          Case{0.62, 0.1, 0, 1, 0.6}, Case{250, 2, 0, 100, 100}})
        EXPECT_NEAR(SliderSnap::snapped(c.value, c.step, c.lower, c.upper), c.stored, 1e-12)
            << c.value << " by " << c.step;
    EXPECT_DOUBLE_EQ(SliderSnap::clamped(2, 0, 1), 1);
    EXPECT_DOUBLE_EQ(SliderSnap::clamped(-1, 0, 1), 0);
    EXPECT_FALSE(SliderSnap::snaps(std::nullopt));
    EXPECT_FALSE(SliderSnap::snaps(0));
    EXPECT_FALSE(SliderSnap::snaps(-1));
}

TEST(SliderSnap, PositionsReachEveryStepAndTheEndsExactly)
{
    const int wide = SliderSnap::positions(0, 65535, 1.0);
    EXPECT_GE(wide, 4 * 65535);
    for (int v : {0, 1, 2, 32767, 65534, 65535}) {
        const std::optional<double> back = SliderSnap::value(SliderSnap::position(v, 0, 65535, wide), 0, 65535, wide);
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(SliderSnap::snapped(*back, 1, 0, 65535), v);
    }
    const int n = SliderSnap::positions(0.1, 1, std::nullopt);
    EXPECT_EQ(SliderSnap::value(0, 0.1, 1, n), 0.1);
    EXPECT_EQ(SliderSnap::value(n, 0.1, 1, n), 1.0);
    // A step key moves at least one step.
    EXPECT_GE(SliderSnap::positionsPerStep(2, 0, 100, SliderSnap::positions(0, 100, 2)) * 100.0
                  / SliderSnap::positions(0, 100, 2),
              2);
    // A range that cannot be used writes nothing and never divides by zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(SliderSnap::value(5, 1, 0, 10));
    EXPECT_FALSE(SliderSnap::value(5, nan, 1, 10));
    EXPECT_EQ(SliderSnap::position(nan, 0, 1, 10), 0);
    EXPECT_EQ(SliderSnap::positions(3, 3, 1.0), 1);
    EXPECT_EQ(SliderSnap::positions(0, 1e300, 1e-300), SliderSnap::mostPositions);
}
