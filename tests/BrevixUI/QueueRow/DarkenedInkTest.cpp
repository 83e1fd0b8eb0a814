/*
 * Pins down darkenedInk: with its flag false, red, green and blue are multiplied by 0.8 and alpha
 * is kept; with it true, the colour comes back as given.
 */
#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include <gtest/gtest.h>

namespace {

// The conversion to extended sRGB lets components outside 0 to 1 be compared; the tolerance
// absorbs rounding in storage.
void expectComponents(const QColor& colour, float r, float g, float b, float a)
{
    const QColor srgb = colour.toExtendedRgb();
    EXPECT_NEAR(srgb.redF(), r, 1e-3);
    EXPECT_NEAR(srgb.greenF(), g, 1e-3);
    EXPECT_NEAR(srgb.blueF(), b, 1e-3);
    EXPECT_NEAR(srgb.alphaF(), a, 1e-3);
}

TEST(DarkenedInk, LightScalesRedGreenAndBlueKeepingAlphaAndDarkLeavesAnyColour)
{
    expectComponents(darkenedInk(QColor::fromRgbF(0.2f, 0.5f, 1.0f, 0.5f), false), 0.16f, 0.4f, 0.8f, 0.5f);
    expectComponents(darkenedInk(Qt::white, false), 0.8f, 0.8f, 0.8f, 1);
    // A colour given in another model is taken in sRGB first.
    expectComponents(darkenedInk(QColor::fromHsvF(0, 1, 1), false), 0.8f, 0, 0, 1);
    // Wider than sRGB stays wider: nothing is clamped.
    expectComponents(darkenedInk(QColor::fromRgbF(1.25f, 0, -0.25f), false), 1.0f, 0, -0.2f, 1);
    for (const QColor& colour : {QColor::fromRgbF(0.2f, 0.5f, 1.0f, 0.5f), QColor(Qt::white), QColor::fromHsvF(0.3f, 1, 1)})
        EXPECT_EQ(darkenedInk(colour, true), colour);
    // An invalid colour must stay invalid, not turn into black.
    EXPECT_FALSE(darkenedInk(QColor(), false).isValid());
}

}
