// What the stage draws over its mat for each state of the comparison.

#include "BrevixUI/SplitPreview/SplitPreviewStagePlan.h"

#include <gtest/gtest.h>

using SplitPreviewStage::Compare;

// Feeds a table of comparison states through the pure function that decides what the stage draws,
// and compares whole plans, so an unexpected extra layer fails as surely as a missing one. The
// rows show which input wins: an unreadable original hides everything but the notice, even with a
// result and comparing on, and without a result or without comparing just the base is left.
TEST(SplitPreviewStagePlan, ByState)
{
    struct Case
    {
        const char* what;
        SplitPreviewStage::Inputs in;
        SplitPreviewStage::Plan expected;
    };
    const auto inputs = [](bool readable, bool result, bool comparing, ViewSegment segment, bool tags = true) {
        SplitPreviewStage::Inputs in;
        in.originalReadable = readable;
        in.hasResult = result;
        in.comparing = comparing;
        in.segment = segment;
        in.showsTags = tags;
        return in;
    };
    // The after rows have no compare layer yet carry a tag, so the tag can't be worked out from
    // the layer. In split the tags belong to the canvas, hence no stage tag and the last flag set.
    const auto plan = [](bool failure, bool base, Compare compare, std::optional<QString> tag, bool canvasTags) {
        return SplitPreviewStage::Plan{failure, base, compare, tag, canvasTags};
    };
    const Case cases[] = {
        {"unreadable original: the notice only", inputs(false, true, true, ViewSegment::split),
         plan(true, false, Compare::none, std::nullopt, false)},
        {"comparing without a result: no layer, no tag", inputs(true, false, true, ViewSegment::before),
         plan(false, true, Compare::none, std::nullopt, false)},
        {"not comparing", inputs(true, true, false, ViewSegment::before),
         plan(false, true, Compare::none, std::nullopt, false)},
        {"before", inputs(true, true, true, ViewSegment::before),
         plan(false, true, Compare::before, QStringLiteral("ORIGINAL"), false)},
        {"after", inputs(true, true, true, ViewSegment::after),
         plan(false, true, Compare::none, QStringLiteral("COMPRESSED"), false)},
        {"split", inputs(true, true, true, ViewSegment::split), plan(false, true, Compare::split, std::nullopt, true)},
        {"split without tags", inputs(true, true, true, ViewSegment::split, false),
         plan(false, true, Compare::split, std::nullopt, false)},
        {"before without tags", inputs(true, true, true, ViewSegment::before, false),
         plan(false, true, Compare::before, std::nullopt, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitPreviewStage::plan(c.in), c.expected);
    }
    // Tags are still on here, so turning overlays off must be enough by itself to drop the tag.
    SplitPreviewStage::Inputs overlaysOff = inputs(true, true, true, ViewSegment::after);
    overlaysOff.showsOverlays = false;
    EXPECT_FALSE(SplitPreviewStage::plan(overlaysOff).tag);
}
