// The split preview chrome's plan: which bar, second control, switch and notice follow from the
// pictures at hand and the flags, and where each stands in the area.

#include "BrevixUI/SplitPreview/SplitPreviewChromePlan.h"

#include <gtest/gtest.h>

using SplitPreviewChrome::Inputs;
using SplitPreviewChrome::Second;
using SplitPreviewChrome::alreadySmallest;
using SplitPreviewChrome::measuringText;

namespace {

// Works out what the preview chrome should show from a set of flags and checks the answer as data,
// with no window involved. Inputs go into SplitPreviewChrome::plan, and the Plan that returns is
// compared field by field or as a whole; canMeasure and the frame functions are called directly.
// Most tests begin with this value, which offers crop and measure and leaves the rest at its
// defaults, then switch single flags to see what each one changes.
Inputs floatingWithCrop()
{
    Inputs in;
    in.offersCrop = true;
    in.offersMeasure = true;
    return in;
}

}

// The rows fix the precedence between flags that are on together. The result comes first, then the
// measure button where it may be offered, then the spinner for a measurement that is running
// without that button.
TEST(SplitPreviewChromePlan, SecondControlAndNoticeFollowThePairAndTheFlags)
{
    struct Case
    {
        const char* name;
        Inputs in;
        bool bar;
        Second second;
        bool divider;
        // Left empty when no notice is expected; otherwise the exact text is compared.
        std::optional<QString> notice;
    };
    Inputs measuringComparing = floatingWithCrop();
    // Comparing is what separates this case from the next: with it on, the spinner takes the place
    // of the measure button.
    measuringComparing.measuring = measuringComparing.comparing = true;
    Inputs measuringOnly = floatingWithCrop();
    measuringOnly.measuring = true;
    Inputs smallest = floatingWithCrop();
    smallest.measuring = smallest.alreadyOptimal = true;
    // Measuring alone does not bring up a bar, since a spinner with no action beside it would be
    // all it held. The notice still appears.
    Inputs nothingToOffer; // no crop, no measure action, no pair
    nothingToOffer.measuring = true;
    Inputs cropAlone;
    cropAlone.offersCrop = true;
    Inputs pair = floatingWithCrop();
    pair.resultReady = true;
    // Measuring stays on to show that a ready pair hides both the spinner and the measuring
    // notice.
    pair.measuring = true;
    Inputs failed = floatingWithCrop();
    failed.failed = true;
    Inputs failedMeasuring = failed;
    failedMeasuring.measuring = true;
    const Case cases[] = {
        {"measuring and comparing without a result: the spinner", measuringComparing, true, Second::spinner, true,
            measuringText},
        {"measuring, not comparing, a measure action: the button", measuringOnly, true, Second::measureButton, true,
            measuringText},
        {"already at its smallest, even while measuring", smallest, true, Second::spinner, true, alreadySmallest},
        {"nothing to offer: no lone spinner", nothingToOffer, false, Second::none, false, measuringText},
        {"a crop action alone: no divider", cropAlone, true, Second::none, false, std::nullopt},
        {"a pair: the compare toggle and no notice", pair, true, Second::compareToggle, true, std::nullopt},
        {"failed: no measure button", failed, true, Second::none, false, std::nullopt},
        {"failed and measuring: the spinner", failedMeasuring, true, Second::spinner, true, measuringText},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the expectations below are shared by all rows.
        SCOPED_TRACE(c.name);
        const SplitPreviewChrome::Plan p = SplitPreviewChrome::plan(c.in);
        EXPECT_EQ(p.bar, c.bar);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.divider, c.divider);
        EXPECT_EQ(p.notice, c.notice);
    }
}

TEST(SplitPreviewChromePlan, APictureWithNothingToCropOffersNoCrop)
{
    struct Case
    {
        const char* name;
        bool croppable;
        bool resultReady;
        bool bar;
        bool cropButton;
    };
    const Case cases[] = {
        {"croppable", true, false, true, true},
        {"unreadable, nothing else to offer: no bar at all", false, false, false, false},
        {"unreadable with a result: the toggle alone", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs in;
        in.offersCrop = true;
        // An unreadable picture sets both flags, failed and not croppable. originalReadable keeps
        // its default, so a ready result still makes a pair and brings the toggle.
        in.failed = !c.croppable;
        in.croppable = c.croppable;
        in.resultReady = c.resultReady;
        const SplitPreviewChrome::Plan p = SplitPreviewChrome::plan(in);
        EXPECT_EQ(p.bar, c.bar);
        EXPECT_EQ(p.cropButton, c.cropButton);
        // Holds for each row: a divider may appear only next to a crop button.
        EXPECT_FALSE(p.divider && !p.cropButton);
    }
}

TEST(SplitPreviewChromePlan, CanMeasureIsTestedInItsOrder)
{
    Inputs in = floatingWithCrop();
    EXPECT_TRUE(SplitPreviewChrome::canMeasure(in));
    in.offersMeasure = false;
    EXPECT_FALSE(SplitPreviewChrome::canMeasure(in));
    // Restored so that the next refusal can come only from the result.
    in.offersMeasure = true;
    in.resultReady = true;
    EXPECT_FALSE(SplitPreviewChrome::canMeasure(in));
    in.originalReadable = false; // a result without its original is no pair
    // Only a full pair stops measuring, so losing the original allows it again here, although plan
    // shows nothing for such a picture.
    EXPECT_TRUE(SplitPreviewChrome::canMeasure(in));
}

TEST(SplitPreviewChromePlan, DockedShowsOnlyTheBarAndFloatingWithoutBarKeepsSwitchAndNotices)
{
    Inputs in = floatingWithCrop();
    // Both flags the view switch needs are on, which leaves docked as the reason it is missing.
    in.resultReady = in.comparing = true;
    in.docked = true;
    SplitPreviewChrome::Plan p = SplitPreviewChrome::plan(in);
    EXPECT_TRUE(p.bar);
    EXPECT_FALSE(p.viewSwitch);
    EXPECT_FALSE(p.notice);

    in.docked = false;
    in.showsBar = false;
    // From here on the bar is gone, and with it crop and measure; the switch has to come from the
    // pair and comparing alone.
    in.offersCrop = in.offersMeasure = false;
    p = SplitPreviewChrome::plan(in);
    EXPECT_FALSE(p.bar);
    EXPECT_TRUE(p.viewSwitch);
    in.comparing = false;
    EXPECT_FALSE(SplitPreviewChrome::plan(in).viewSwitch);

    // Takes the pair away, because with it the measuring notice would stay hidden.
    in.resultReady = false;
    in.measuring = true;
    p = SplitPreviewChrome::plan(in);
    EXPECT_EQ(p.notice, SplitPreviewChrome::measuringText);
    EXPECT_FALSE(p.noticeLifted); // no crop action: on the bottom edge

    // An unreadable original: nothing at all.
    in.originalReadable = false;
    in.offersCrop = true;
    // Comparing against a default Plan covers all that the two could differ in, so a leftover
    // notice from measuring, still on here, would fail the test.
    EXPECT_EQ(SplitPreviewChrome::plan(in), SplitPreviewChrome::Plan());
}

TEST(SplitPreviewChromePlan, PlacesTheBarSwitchAndNoticeInTheArea)
{
    const QSizeF area(900, 620);
    // The flag decides the height only: true centres the bar, (620 - 40) / 2 = 290, and false puts
    // it on the bottom edge at 580. Across, both give (900 - 120) / 2 = 390.
    EXPECT_EQ(SplitPreviewChrome::barFrame(area, {120, 40}, true), QRectF(390, 290, 120, 40));
    EXPECT_EQ(SplitPreviewChrome::barFrame(area, {120, 40}, false), QRectF(390, 580, 120, 40));
    // 900 - 200 - 16 = 684 leaves a margin of 16 on the right, while 584 + 36 = 620 leaves none
    // below.
    EXPECT_EQ(SplitPreviewChrome::switchFrame(area, {200, 36}), QRectF(684, 584, 200, 36));
    // 534 + 34 = 568, so a lifted notice ends 52 above the bottom; unlifted, 586 + 34 = 620
    // touches it.
    EXPECT_EQ(SplitPreviewChrome::noticeFrame(area, {300, 34}, true), QRectF(300, 534, 300, 34));
    EXPECT_EQ(SplitPreviewChrome::noticeFrame(area, {300, 34}, false), QRectF(300, 586, 300, 34));
    Inputs in = floatingWithCrop();
    in.alreadyOptimal = true;
    // The crop action is on offer here, so the notice is lifted, unlike the one above without a
    // crop action.
    EXPECT_TRUE(SplitPreviewChrome::plan(in).noticeLifted);
}
