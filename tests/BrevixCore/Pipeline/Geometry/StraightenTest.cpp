/*
 * Checks the chain from a requested angle to a straightened picture: the angle is clamped and
 * rounded, a size is found that fits inside the turned picture, and the picture is turned and cut
 * to it. The labels must describe the angle really used, so they are tested with the same kinds of
 * out-of-range and non-finite input. The pixel tests use a picture split into black and white
 * halves, whose edge shows the direction of the turn.
 */
#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Straighten, ClampedAngles)
{
    // Angles round to tenths with halves going away from zero, so 2.25 gives 2.3 and -2.25 gives
    // -2.3. Small ones drop to level: 0.24 gives 0 while 0.25 already gives 0.3. Infinity counts
    // as level, not as the 45 degree limit.
    const struct {
        double angle;
        double used;
    } cases[] = {
        { 2.25, 2.3 }, { -2.25, -2.3 }, { 0.26, 0.3 }, { 0.25, 0.3 }, { 0.24, 0 }, { -0.24, 0 }, { 0.2, 0 },
        { 60, 45 }, { 45, 45 }, { -45, -45 }, { -60, -45 }, { 44.96, 45 }, { nan, 0 }, { inf, 0 }, { -inf, 0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Straighten::clamped(c.angle), c.used) << c.angle;
}

TEST(Straighten, FittedSizes)
{
    // Both sides shrink by one fraction: 2835 of 3000 and 3781 of 4000 are each about 0.945. For a
    // square at 45 degrees the exact limit is 1000 / sqrt(2), about 707, and the expected 705 lies
    // just inside it.
    const struct {
        int width, height;
        double angle;
        QSize fitted;
    } cases[] = {
        { 3000, 4000, 2.5, { 2835, 3781 } },
        { 4000, 3000, 5, { 3593, 2694 } },
        { 1000, 1000, 45, { 705, 705 } },
        { 1000, 1000, 60, { 705, 705 } }, // beyond 45 degrees the fraction stops shrinking
        { 1000, 1000, -45, { 705, 705 } },
        { 4000, 3000, 0, { 4000, 3000 } },
        { 2, 2, 45, { 1, 1 } },           // never below one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(Straighten::fittedSize(c.width, c.height, c.angle), c.fitted) << c.width << "x" << c.height << " at " << c.angle;
}

TEST(Straighten, KeptFractionIsWholeForLevelOrEmptyInput)
{
    // A side of zero or less, a level angle and a non-finite angle each give exactly 1, so a
    // caller can multiply by the result without a check of its own.
    EXPECT_EQ(Straighten::keptFraction(0, 100, 10), 1);
    EXPECT_EQ(Straighten::keptFraction(100, -1, 10), 1);
    EXPECT_EQ(Straighten::keptFraction(100, 100, 0), 1);
    EXPECT_EQ(Straighten::keptFraction(100, 100, nan), 1);
    EXPECT_EQ(Straighten::keptFraction(100, 100, inf), 1);
    EXPECT_LT(Straighten::keptFraction(100, 100, 1), 1);
}

TEST(Straighten, Labels)
{
    // The sign is U+2212, not a hyphen. The double nearest 3.05 lies slightly below it, so
    // printing it directly with one decimal would give 3.0; the expected 3.1 needs the angle
    // rounded to tenths first.
    const struct {
        double angle;
        const char16_t* label;
        const char* spoken;
    } cases[] = {
        { 0.24, u"0", "Level" },
        { nan, u"0", "Level" },
        { 2.5, u"+ 2.5", "2.5 degrees right" },
        { -3.04, u"\u2212 3.0", "3.0 degrees left" },
        { 3.05, u"+ 3.1", "3.1 degrees right" },
        { -60, u"\u2212 45.0", "45.0 degrees left" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Straighten::label(c.angle), QString::fromUtf16(c.label)) << c.angle;
        EXPECT_EQ(Straighten::spokenLabel(c.angle), QString::fromUtf8(c.spoken)) << c.angle;
    }
}

Picture halves(int width, int height)
{
    // Left half black, right half white, opaque.
    Picture p = *Picture::allocate(width, height, Picture::Depth::eight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* px = p.row(y) + 4 * x;
            px[0] = px[1] = px[2] = x < width / 2 ? 0 : 255;
            px[3] = 255;
        }
    return p;
}

TEST(Straighten, ApplyLevelAngleGivesNothing)
{
    // 0.2 is not zero but clamps to it, so there is nothing to turn; the last case has a real
    // angle but no pixels.
    EXPECT_FALSE(Straighten::apply(halves(40, 40), 0.2));
    EXPECT_FALSE(Straighten::apply(halves(40, 40), nan));
    EXPECT_FALSE(Straighten::apply(Picture {}, 10));
}

TEST(Straighten, ApplyCutsToFittedSize)
{
    const auto at45 = Straighten::apply(halves(1000, 1000), 45);
    ASSERT_TRUE(at45);
    EXPECT_EQ(QSize(at45->width, at45->height), QSize(705, 705));
    const auto at60 = Straighten::apply(halves(1000, 1000), 60);
    ASSERT_TRUE(at60);
    EXPECT_EQ(QSize(at60->width, at60->height), QSize(705, 705));
    EXPECT_EQ(at60->depth, Picture::Depth::eight);
}

TEST(Straighten, PositiveAngleTurnsClockwise)
{
    // Turned clockwise, the top of the vertical black/white edge leans to the right: just right of
    // the middle, the top row is still black while the bottom row is white.
    const auto turned = Straighten::apply(halves(200, 200), 10);
    // The result is about 170 px wide, and near its top the edge lies some 14 px right of the
    // middle. The column 8 px right of the middle is therefore black there and white near the
    // bottom; a turn the other way would swap the two. The limits 40 and 215 leave room for
    // blending.
    ASSERT_TRUE(turned);
    const int x = turned->width / 2 + 8;
    EXPECT_LT(turned->row(2)[4 * x], 40);
    EXPECT_GT(turned->row(turned->height - 3)[4 * x], 215);
    // Every pixel is covered by the turned picture: nothing see-through at the corners.
    EXPECT_EQ(turned->row(0)[3], 255);
    EXPECT_EQ(turned->row(turned->height - 1)[4 * (turned->width - 1) + 3], 255);
}

}
