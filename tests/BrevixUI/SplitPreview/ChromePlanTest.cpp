// The split preview chrome's plan: which bar, second control, switch and notice follow from the
// pictures at hand and the flags, and where each stands in the area.

#include "BrevixUI/SplitPreview/ChromePlan.h"

#include <gtest/gtest.h>

using ChromePlan::Inputs;
using ChromePlan::Second;

namespace {

// Checks the chrome's decisions as plain values, without building a widget. The tests fill an
// Inputs, hand it to ChromePlan::plan or canMeasure and compare what comes back; the last one also
// checks the frame functions against a fixed area. The usual starting point has the crop and
// measure actions on offer and the other flags at their defaults. It is returned by value, so a
// test can change its copy flag by flag without touching another.
Inputs floatingWithCrop()
{
    Inputs in;
    in.offersCrop = true;
    in.offersMeasure = true;
    return in;
}

}

// The cases set flags that compete for the one place beside the crop button, so the table pins
// which of them wins. A ready pair beats a running measurement, and comparing or alreadyOptimal
// turns the measure button into the spinner.
TEST(ChromePlan, SecondControlAndNoticeFollowThePairAndTheFlags)
{
    struct Case
    {
        const char* name;
        Inputs in;
        bool bar;
        Second second;
        bool divider;
        // std::nullopt means that no notice is expected, which differs from a notice with empty
        // text.
        std::optional<QString> notice;
    };
    Inputs measuringComparing = floatingWithCrop();
    measuringComparing.measuring = measuringComparing.comparing = true;
    Inputs measuringOnly = floatingWithCrop();
    measuringOnly.measuring = true;
    Inputs smallest = floatingWithCrop();
    // Both flags are on to show the precedence: the notice must be alreadySmallest, not
    // measuringText.
    smallest.measuring = smallest.alreadyOptimal = true;
    Inputs nothingToOffer; // no crop, no measure action, no pair
    nothingToOffer.measuring = true;
    Inputs cropAlone;
    cropAlone.offersCrop = true;
    Inputs pair = floatingWithCrop();
    pair.resultReady = true;
    pair.measuring = true;
    Inputs failed = floatingWithCrop();
    failed.failed = true;
    // Copied after failed was set, so the two cases differ only in measuring. That one flag moves
    // the second control from none to the spinner.
    Inputs failedMeasuring = failed;
    failedMeasuring.measuring = true;
    const Case cases[] = {
        {"measuring and comparing without a result: the spinner", measuringComparing, true, Second::spinner, true,
            ChromePlan::measuringText},
        {"measuring, not comparing, a measure action: the button", measuringOnly, true, Second::measureButton, true,
            ChromePlan::measuringText},
        {"already at its smallest, even while measuring", smallest, true, Second::spinner, true, ChromePlan::alreadySmallest},
        {"nothing to offer: no lone spinner", nothingToOffer, false, Second::none, false, ChromePlan::measuringText},
        {"a crop action alone: no divider", cropAlone, true, Second::none, false, std::nullopt},
        {"a pair: the compare toggle and no notice", pair, true, Second::compareToggle, true, std::nullopt},
        {"failed: no measure button", failed, true, Second::none, false, std::nullopt},
        {"failed and measuring: the spinner", failedMeasuring, true, Second::spinner, true, ChromePlan::measuringText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChromePlan::Plan p = ChromePlan::plan(c.in);
        EXPECT_EQ(p.bar, c.bar);
        EXPECT_EQ(p.second, c.second);
        // The divider stands between two controls: it is expected where the crop button has a
        // second control beside it, and not for a crop action alone.
        EXPECT_EQ(p.divider, c.divider);
        EXPECT_EQ(p.notice, c.notice);
    }
}

TEST(ChromePlan, APictureWithNothingToCropOffersNoCrop)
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
        // The crop action is on offer in all three rows, so a missing crop button can only come
        // from the picture's own state.
        in.offersCrop = true;
        in.failed = !c.croppable;
        in.croppable = c.croppable;
        in.resultReady = c.resultReady;
        const ChromePlan::Plan p = ChromePlan::plan(in);
        EXPECT_EQ(p.bar, c.bar);
        EXPECT_EQ(p.cropButton, c.cropButton);
        // A divider without a crop button would have nothing on its left, as in the row where the
        // toggle stands alone.
        EXPECT_FALSE(p.divider && !p.cropButton);
    }
}

TEST(ChromePlan, CanMeasureIsTestedInItsOrder)
{
    Inputs in = floatingWithCrop();
    EXPECT_TRUE(ChromePlan::canMeasure(in));
    in.offersMeasure = false;
    EXPECT_FALSE(ChromePlan::canMeasure(in));
    // Put back before the next flag changes, so that the following refusal is due to the ready
    // result alone.
    in.offersMeasure = true;
    in.resultReady = true;
    EXPECT_FALSE(ChromePlan::canMeasure(in));
    in.originalReadable = false; // a result without its original is no pair
    // canMeasure does not itself refuse an unreadable original; plan does, by returning an empty
    // plan, as the next test shows.
    EXPECT_TRUE(ChromePlan::canMeasure(in));
}

TEST(ChromePlan, DockedShowsOnlyTheBarAndFloatingWithoutBarKeepsSwitchAndNotices)
{
    Inputs in = floatingWithCrop();
    // A ready result with comparing on would bring up the view switch when floating, so its
    // absence below is due to docked.
    in.resultReady = in.comparing = true;
    in.docked = true;
    ChromePlan::Plan p = ChromePlan::plan(in);
    EXPECT_TRUE(p.bar);
    EXPECT_FALSE(p.viewSwitch);
    EXPECT_FALSE(p.notice);

    in.docked = false;
    in.showsBar = false;
    in.offersCrop = in.offersMeasure = false;
    p = ChromePlan::plan(in);
    EXPECT_FALSE(p.bar);
    EXPECT_TRUE(p.viewSwitch);
    in.comparing = false;
    // The pair is still there; without comparing there is no switch.
    EXPECT_FALSE(ChromePlan::plan(in).viewSwitch);

    // A ready pair suppresses the notice, so the result has to go before measuring can show one.
    in.resultReady = false;
    in.measuring = true;
    p = ChromePlan::plan(in);
    EXPECT_EQ(p.notice, ChromePlan::measuringText);
    EXPECT_FALSE(p.noticeLifted); // no crop action: on the bottom edge

    // An unreadable original: nothing at all.
    in.originalReadable = false;
    in.offersCrop = true;
    // Measuring is still on and gave a notice a moment ago, so the whole plan is compared with a
    // default one to show that nothing is left.
    EXPECT_EQ(ChromePlan::plan(in), ChromePlan::Plan());
}

TEST(ChromePlan, PlacesTheBarSwitchAndNoticeInTheArea)
{
    const QSizeF area(900, 620);
    // Centred across at (900 - 120) / 2 = 390. With true it is centred in height too, (620 - 40) /
    // 2 = 290; with false it rests on the bottom edge, 620 - 40 = 580.
    EXPECT_EQ(ChromePlan::barFrame(area, {120, 40}, true), QRectF(390, 290, 120, 40));
    EXPECT_EQ(ChromePlan::barFrame(area, {120, 40}, false), QRectF(390, 580, 120, 40));
    // Held 16 from the right edge, 900 - 200 - 16 = 684, and flush with the bottom, 620 - 36 =
    // 584.
    EXPECT_EQ(ChromePlan::switchFrame(area, {200, 36}), QRectF(684, 584, 200, 36));
    // Lifted, the notice stands 52 above the bottom edge: 620 - 34 - 52 = 534. Otherwise it rests
    // on the edge at 586.
    EXPECT_EQ(ChromePlan::noticeFrame(area, {300, 34}, true), QRectF(300, 534, 300, 34));
    EXPECT_EQ(ChromePlan::noticeFrame(area, {300, 34}, false), QRectF(300, 586, 300, 34));
    Inputs in = floatingWithCrop();
    in.alreadyOptimal = true;
    EXPECT_TRUE(ChromePlan::plan(in).noticeLifted);
}
