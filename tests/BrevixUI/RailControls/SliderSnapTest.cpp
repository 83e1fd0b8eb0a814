#include "BrevixUI/RailControls/SliderSnap.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(SliderSnap, AHundredthGridHoldsTheValuesPresetsAndFilesWrite)
{
    // 82 × 0.01 and 70 × 0.01 are not 0.82 and 0.7; the grid gives the values a preset writes.
    for (double written : {0.1, 0.35, 0.41, 0.7, 0.75, 0.82, 0.9, 0.95, 1.0}) {
        EXPECT_EQ(SliderSnap::gridValue(SliderSnap::gridIndex(written, 0.01), 0.01), written) << written;
        EXPECT_EQ(SliderSnap::snapped(written, 0.01, 0.1, 1), written) << written;
    }
    EXPECT_EQ(SliderSnap::snapped(0.035, 0.005, 0, 0.12), 0.035);
    EXPECT_EQ(SliderSnap::snapped(2.25, 0.25, 1, 4), 2.25);
    // The index rounds as the readouts do: 0.745 reads 75.
    EXPECT_EQ(SliderSnap::gridIndex(0.745, 0.01), 75);
}

TEST(SliderSnap, AKeyStepsFromWhatTheReadoutShowsAndBackToTheVeryValue)
{
    struct Case
    {
        double value, step;
        int steps;
        double lower, upper;
        std::optional<double> keyed;
    };
    const Case cases[] = {
        {0.75, 0.01, 1, 0.1, 1, 0.76}, {0.76, 0.01, -1, 0.1, 1, 0.75}, {0.75, 0.01, 10, 0.1, 1, 0.85},
        // Off the grid: the value as its readout rounds it, then the steps, so the number moves.
        {0.7512, 0.01, -1, 0.1, 1, 0.74}, {0.7512, 0.01, 1, 0.1, 1, 0.76}, {0.74998, 0.01, 1, 0.1, 1, 0.76},
        // At an end, or beyond it already, a key the far way writes nothing.
        {0.1, 0.01, -1, 0.1, 1, std::nullopt}, {1.0, 0.01, 10, 0.1, 1, std::nullopt},
        {0.95, 0.01, 10, 0.1, 1, 1.0}, {0.2, 0.005, 1, 0, 0.12, std::nullopt}, {0.2, 0.005, -1, 0, 0.12, 0.12},
        {-30, 1, -10, -45, 45, -40}, {2.0, 0.25, 10, 1, 4, 4.0},
        {0.5, std::nan(""), 1, 0, 1, std::nullopt}, {0.5, 0, 1, 0, 1, std::nullopt}, {0.5, 0.01, 0, 0, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderSnap::keyed(c.value, c.step, c.steps, c.lower, c.upper), c.keyed)
            << c.value << " by " << c.steps << " of " << c.step;

    // Every value of each grid comes back exactly from a step either way, and from a page that
    // is not cut short by an end.
    struct Grid
    {
        double step, lower, upper;
    };
    for (const Grid& g : {Grid{0.01, 0.1, 1}, Grid{0.01, 0.04, 0.4}, Grid{0.005, 0, 0.12}, Grid{1, -45, 45},
                          Grid{0.25, 1, 4}}) {
        const double first = SliderSnap::gridIndex(g.lower, g.step), last = SliderSnap::gridIndex(g.upper, g.step);
        for (double k = first; k <= last; ++k) {
            const double v = SliderSnap::gridValue(k, g.step);
            for (int steps : {1, -1, 10, -10}) {
                if (k + steps < first || k + steps > last)
                    continue;
                const std::optional<double> there = SliderSnap::keyed(v, g.step, steps, g.lower, g.upper);
                EXPECT_EQ(there, SliderSnap::gridValue(k + steps, g.step)) << v << " by " << steps << " of " << g.step;
                EXPECT_EQ(SliderSnap::keyed(there.value_or(v), g.step, -steps, g.lower, g.upper), v)
                    << v << " by " << steps << " of " << g.step;
            }
        }
    }
}
