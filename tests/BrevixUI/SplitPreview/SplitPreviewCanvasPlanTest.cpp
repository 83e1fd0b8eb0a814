// The canvas's geometry and its divider: the drag latched at the press and held to 0.02…0.98,
// the accessible adjustment and the spoken share, the view switch's names and the text sizes.

#include "BrevixUI/SplitPreview/SplitPreviewCanvasPlan.h"
#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"
#include "BrevixUI/SplitPreview/ViewSegmentNames.h"
#include "BrevixUI/SplitPreview/WheelPinch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using SplitPreviewCanvas::Divider;

// Covers the arithmetic behind the canvas: where the divider and its grips stand, how drags and
// accessible steps move it, which words and text sizes go with it, and how wheel and gesture steps
// build up one zoom. Divider and WheelPinch keep state between calls, so the order of calls within
// a test matters: a drag or pinch runs from its first change to its end, and the next one starts
// anew.
TEST(SplitPreviewCanvasPlan, LayoutOnA1000PointCanvas)
{
    const SplitPreviewCanvas::Layout l = SplitPreviewCanvas::layout({1000, 600}, 0.52, false);
    EXPECT_DOUBLE_EQ(l.x, 520);
    // Everything is centred on x = 1000 * 0.52 = 520: the line is 2 wide, the handle 40, the strip
    // grip 24 and the handle grip 48. The grips are wider than what is drawn, which makes them
    // easier to hit.
    EXPECT_EQ(l.line, QRectF(519, 0, 2, 600));
    EXPECT_EQ(l.handle, QRectF(500, 280, 40, 40));
    EXPECT_EQ(l.stripGrip, QRectF(508, 0, 24, 600));
    EXPECT_EQ(l.handleGrip, QRectF(496, 276, 48, 48));
    EXPECT_EQ(l.compressedClip, QRectF(520, 0, 480, 600));
    EXPECT_EQ(l.handleScale, 1);
    EXPECT_EQ(SplitPreviewCanvas::layout({1000, 600}, 0.52, true).handleScale, 1.15);

    const SplitPreviewCanvas::Layout empty = SplitPreviewCanvas::layout({0, 600}, 0.52, false);
    // With no width the divider stands at 0 and the clip is empty.
    EXPECT_EQ(empty.x, 0);
    EXPECT_TRUE(empty.compressedClip.isEmpty());
}

TEST(SplitPreviewCanvasPlan, DragsAreLatchedAndHeld)
{
    struct Case
    {
        double translation, expected;
    };
    for (const Case c : {Case{100, 0.62}, Case{-600, 0.02}, Case{500, 0.98}}) {
        SCOPED_TRACE(c.translation);
        Divider divider;
        // Only the change that starts a drag returns true; later ones return false until
        // dragEnded.
        EXPECT_TRUE(divider.dragChanged(c.translation / 2, 1000));
        EXPECT_TRUE(divider.isHeld());
        // The translation counts from the press, so 100 gives 0.52 + 0.1 = 0.62; adding up both
        // changes would give 0.67. For -600 the sum is -0.08, held to 0.02, and for 500 it is
        // 1.02, held to 0.98.
        EXPECT_FALSE(divider.dragChanged(c.translation, 1000)); // from the press, not the last change
        EXPECT_TRUE(divider.dragEnded());
        EXPECT_FALSE(divider.isHeld());
        EXPECT_NEAR(divider.fraction(), c.expected, 1e-12);
    }

    // A second drag starts where the first let go.
    Divider divider;
    divider.dragChanged(100, 1000);
    divider.dragEnded();
    divider.dragChanged(-50, 1000);
    divider.dragEnded();
    // 0.52 + 0.1 = 0.62 becomes the new base, and 0.62 - 0.05 = 0.57.
    EXPECT_NEAR(divider.fraction(), 0.57, 1e-12);

    // A press without movement at 0 is held to 0.02; a zero width leaves the base.
    Divider atEdge(0);
    // The constructor keeps a finite value as given; the limits apply once the divider is moved.
    EXPECT_EQ(atEdge.fraction(), 0);
    atEdge.dragChanged(0, 1000);
    EXPECT_EQ(atEdge.fraction(), 0.02);
    Divider narrow;
    narrow.dragChanged(300, 0);
    EXPECT_EQ(narrow.fraction(), 0.52);
    // An infinite translation is ignored rather than held to 0.98, so the divider does not jump.
    narrow.dragChanged(std::numeric_limits<double>::infinity(), 1000);
    EXPECT_EQ(narrow.fraction(), 0.52);

    EXPECT_EQ(Divider(std::nan("")).fraction(), 0.52);
    EXPECT_EQ(Divider(std::numeric_limits<double>::infinity()).fraction(), 0.52);
}

TEST(SplitPreviewCanvasPlan, AdjustingSpeaksTheCompressedShare)
{
    Divider divider;
    // The compressed picture lies to the right of the divider, so its share is 1 - 0.52 = 48%.
    EXPECT_EQ(divider.accessibleValue(), QStringLiteral("48% compressed"));
    divider.adjust(true); // the divider moves left, the compressed share grows
    EXPECT_NEAR(divider.fraction(), 0.47, 1e-12);
    EXPECT_EQ(divider.compressedPercent(), 53);
    // One step is 0.05, so twenty would pass zero; the divider stops at 0.02 and the share at 98%.
    for (int i = 0; i < 20; ++i)
        divider.adjust(true);
    EXPECT_EQ(divider.fraction(), 0.02);
    EXPECT_EQ(divider.compressedPercent(), 98);
    for (int i = 0; i < 30; ++i)
        divider.adjust(false);
    EXPECT_EQ(divider.fraction(), 0.98);
    EXPECT_EQ(divider.compressedPercent(), 2);
    EXPECT_FALSE(divider.isHeld());
}

TEST(ViewSegments, RawValuesAndWords)
{
    EXPECT_EQ(ViewSegments::fromRaw(QStringLiteral("split")), ViewSegment::split);
    EXPECT_EQ(ViewSegments::fromRaw(QStringLiteral("before")), ViewSegment::before);
    // Raw values are matched with their case, and an unknown one gives no segment instead of a
    // default.
    EXPECT_EQ(ViewSegments::fromRaw(QStringLiteral("Split")), std::nullopt);
    EXPECT_EQ(ViewSegments::fromRaw(QString()), std::nullopt);
    QStringList words;
    for (const ViewSegment segment : ViewSegments::allCases)
        words << ViewSegments::word(segment);
    EXPECT_EQ(words, (QStringList{"Before", "After", "Split"}));
}

TEST(SplitPreviewPaint, TextSizesFollowTheTextScaleButNotTheHandle)
{
    EXPECT_EQ(SplitPreviewPaint::textSizes(200), (SplitPreviewPaint::TextSizes{32, 22, 26, 40}));
    EXPECT_EQ(SplitPreviewPaint::textSizes(100), (SplitPreviewPaint::TextSizes{16, 11, 13, 40}));
    // 900 gives the same sizes as 200, so the scale is capped; the last size, the handle's 40,
    // stays the same at each scale.
    EXPECT_EQ(SplitPreviewPaint::textSizes(900), (SplitPreviewPaint::TextSizes{32, 22, 26, 40}));
}

TEST(WheelPinch, BurstsAreOnePinchAndEachStepIsBounded)
{
    WheelPinch pinch;
    EXPECT_NEAR(pinch.wheel(1, {10, 20}), 1.1, 1e-12);
    // Steps multiply within one pinch: 1.1 for a whole step, then the square root of 1.1 for half
    // a step, about 1.154 together. The start location stays that of the first step.
    EXPECT_NEAR(pinch.wheel(0.5, {99, 99}), 1.1 * std::sqrt(1.1), 1e-12);
    EXPECT_EQ(pinch.startLocation(), QPointF(10, 20));
    EXPECT_TRUE(pinch.end());
    EXPECT_FALSE(pinch.end());

    // After end the scale starts from 1 again. One step can at most halve or double it, however
    // large the delta.
    EXPECT_NEAR(pinch.wheel(-1e9, {0, 0}), 0.5, 1e-12);
    // The gesture goes on from the wheel's 0.5, since both share one running scale: 0.5 * 2 = 1.
    // NaN then leaves it unchanged, and -5 halves it again.
    EXPECT_NEAR(pinch.gesture(1e9, {0, 0}), 1.0, 1e-12);
    EXPECT_NEAR(pinch.gesture(std::nan(""), {0, 0}), 1.0, 1e-12);
    EXPECT_NEAR(pinch.gesture(-5, {0, 0}), 0.5, 1e-12);
}
