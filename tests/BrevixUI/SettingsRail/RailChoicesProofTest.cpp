// The segmented choices and pills rendered at 2x into the build folder's "proofs", to be opened
// and looked at, and measured where the numbers matter: the picture's pixels are twice the plan's.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailPills.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsStore.h"


#include <gtest/gtest.h>

#include "RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

namespace {

// The choice values equal the positions in the list, so fixed(1) selects the second entry, and the
// plan's segment 1 is the selected one.
const QList<RailOption<int>> efforts{{0, "Fast", {}}, {1, "Balanced", {}}, {2, "Thorough", {}}};
const QList<RailOption<int>> formats{{0, "JPEG", {}}, {1, "PNG", {}}, {2, "WebP", {}}, {3, "AVIF", {}},
                                     {4, "JPEG XL", {}}, {5, "Same as original", {}}};

// A binding that reads the same value forever and drops each write, so nothing the control does
// while it is rendered can move the selection.
RailBinding<int> fixed(int value)
{
    return {[value] { return value; }, [](const int&) {}};
}

// How far a corner of radius r cuts into a line `depth` points in from the shape's edge.
double capsuleCut(double r, double depth)
{
    return depth >= r ? 0 : r - std::sqrt(r * r - (r - depth) * (r - depth));
}

}

TEST(RailChoicesProof, SegmentedPlateTrackAndDisabledFade)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        // The frame's layout makes its host the parent of the control, so the control dies with
        // the frame at the end of the turn, and its plan must be read before that.
        auto* hugging = new RailSegmented<int>("Effort", efforts, fixed(1), true, "controlRest", true, store);
        Framed framed(hugging, Qt::AlignLeft | Qt::AlignTop);
        const QImage image = framed.proof(dark, 320, 50, "rail-segmented-hugging-" + scheme);
        ASSERT_FALSE(image.isNull());
        const RailSegmentedPlan plan = hugging->plan();
        // Plan rectangles count from the control's own corner; this offset carries them to the
        // host, whose picture is the one probed.
        const QPointF at = Framed::offset;
        // The track, 34 high, measured in the first segment's padding, clear of corners and word.
        const QPoint trackProbe = pixel(at + QPointF(8, plan.track.center().y()));
        const QColor track = theme.color("controlRest", dark);
        EXPECT_TRUE(near(image.pixelColor(trackProbe), track)) << image.pixelColor(trackProbe).name().toStdString();
        // 68 pixels are the 34 points of the track at 2x. A shorter run would mean that a corner,
        // a word or the plate crosses the column.
        EXPECT_EQ(runOf(image, trackProbe, track, Qt::Vertical), 68);
        // The plate is "panel" and as wide as its word plus 12 each side (its corners cut a little).
        const QRectF plate = plan.segments[1].rect;
        // Three points below the plate's top is above the word, so the run across meets no letter.
        const QPoint plateProbe = pixel(at + plate.topLeft() + QPointF(plate.width() / 2, 3));
        const QColor panel = theme.color("panel", dark);
        EXPECT_TRUE(near(image.pixelColor(plateProbe), panel)) << image.pixelColor(plateProbe).name().toStdString();
        // At 2x a pixel row is half a point high, so the row starting 3 points down has its middle
        // at 3.25, the depth given to the cut. Both ends are cut, hence twice, and the outer 2
        // turns points into pixels. The tolerance of 2 leaves a pixel at each end for smoothed
        // edges.
        EXPECT_NEAR(runOf(image, plateProbe, panel, Qt::Horizontal), 2 * (plate.width() - 2 * capsuleCut(4, 3.25)), 2);

        auto* disabled = new RailSegmented<int>("Effort", efforts, fixed(1), false, "controlRest", false, store);
        Framed fadedFrame(disabled);
        const QImage faded = fadedFrame.proof(dark, 320, 50, "rail-segmented-disabled-" + scheme);
        // Pixel (1, 1) lies in the 8 point margin around the control, so it gives the bare
        // background that the faded track is mixed with.
        const QColor fadedBackground = faded.pixelColor(1, 1);
        // One point in from the left and half way down the 34: inside the track's 2 point rim,
        // where no segment or plate covers it.
        const QPoint fadedProbe = pixel(at + QPointF(1, 17));
        EXPECT_TRUE(near(faded.pixelColor(fadedProbe), blend(theme.color("controlRest", dark), fadedBackground, 0.4)))
            << faded.pixelColor(fadedProbe).name().toStdString();

        // Rendered only to be looked at; nothing is measured in it.
        auto* stretched = new RailSegmented<int>("Effort", efforts, fixed(0), true, "controlRest", false, store);
        Framed stretchedFrame(stretched);
        stretchedFrame.proof(dark, 300, 50, "rail-segmented-stretched-" + scheme);
    }
    // The override outlives the widgets, so it is cleared at the end; otherwise later tests in the
    // same process would measure at 200 %.
    TextScale::setHarnessOverride(200);
    auto* large = new RailSegmented<int>("Effort", efforts, fixed(2), true, "canvas", true, store);
    Framed framed(large, Qt::AlignLeft | Qt::AlignTop);
    framed.proof(true, 400, 70, "rail-segmented-hugging-200");
    EXPECT_GT(large->plan().track.height(), 34);
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailChoicesProof, PillsWrapAndTheSelectedOneIsBrand)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        auto* pills = new RailPills<int>("Format", formats, fixed(1), store);
        Framed framed(pills);
        const QImage image = framed.proof(dark, 260, 90, "rail-pills-" + scheme);
        ASSERT_FALSE(image.isNull());
        const RailPillsPlan plan = pills->plan();
        ASSERT_GT(plan.pills.last().rect.top(), 0); // wrapped onto a second line
        // The first line's 32 plus the 6 between lines. Any other value would mean a different
        // pill height, a different gap or a third line.
        EXPECT_DOUBLE_EQ(plan.pills.last().rect.top(), 38);
        const QPointF at = Framed::offset;
        // Above the word: the selected pill is brand, the others "controlRest"; capsules 32 high.
        const QRectF selected = plan.pills[1].rect;
        // Depth 8.25 is the middle of a half-point pixel row. There each side is cut by about 2.0,
        // so the brand run is some 4 points shorter than the pill.
        const QPoint selectedProbe = pixel(at + selected.topLeft() + QPointF(selected.width() / 2, 8.25));
        EXPECT_TRUE(near(image.pixelColor(selectedProbe), theme.brandColor()))
            << image.pixelColor(selectedProbe).name().toStdString();
        EXPECT_NEAR(runOf(image, selectedProbe, theme.brandColor(), Qt::Horizontal),
                    2 * (selected.width() - 2 * capsuleCut(16, 8.25)), 2);
        const QRectF rest = plan.pills[0].rect;
        // 6.25 in from the left is inside the 12 point padding, so the column meets no letter. The
        // round end cuts about 3.3 points at the top and at the bottom there, leaving a run near
        // 51 pixels instead of the full 64.
        const QPoint restProbe = pixel(at + rest.topLeft() + QPointF(6.25, 16));
        const QColor restFill = theme.color("controlRest", dark);
        EXPECT_TRUE(near(image.pixelColor(restProbe), restFill));
        EXPECT_NEAR(runOf(image, restProbe, restFill, Qt::Vertical), 2 * (32 - 2 * capsuleCut(16, 6.25)), 2);
    }
    TextScale::setHarnessOverride(200);
    // Only a picture for the eye: the longer words at 200 % with "JPEG XL" selected.
    auto* large = new RailPills<int>("Format", formats, fixed(4), store);
    Framed framed(large);
    framed.proof(true, 300, 160, "rail-pills-200");
    TextScale::setHarnessOverride(std::nullopt);
}
