// The stage's zoom arithmetic: measuring, clicks, panning, pinching, keys and the pointer.

#include "BrevixUI/SplitPreview/SplitPreviewStageInteraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using SplitPreviewStage::Interaction;
using Mode = PreviewZoom::Mode;

namespace {

PreviewZoom atScale(double s, QSizeF offset = {0, 0})
{
    PreviewZoom zoom;
    zoom.mode = Mode::scale(s);
    zoom.lastScale = s;
    zoom.offset = offset;
    return zoom;
}

// A stage of 1000 × 600 pt at display scale 2, opened long ago, measured with the picture.
Interaction measured(QSizeF picture, PreviewZoom& zoom)
{
    Interaction stage;
    stage.setDisplayScale(2);
    stage.opened(0);
    stage.measure(picture, QSizeF(1000, 600), zoom);
    return stage;
}

constexpr qint64 later = 10'000;
constexpr int doubleClick = 400;

}

TEST(SplitPreviewStageInteraction, FitScale)
{
    struct Case
    {
        const char* what;
        QSizeF picture, viewport;
        double displayScale, expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"large picture", {4000, 3000}, {1000, 600}, 2, 0.4},
        {"small picture is not capped at 1", {300, 200}, {1000, 600}, 2, 6},
        {"zero-sized picture", {0, 200}, {1000, 600}, 2, 1},
        {"zero viewport", {4000, 3000}, {0, 0}, 2, 1},
        {"not a number", {nan, 3000}, {1000, 600}, 2, 1},
        {"no display scale", {4000, 3000}, {1000, 600}, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(SplitPreviewStage::fitScale(c.picture, c.viewport, c.displayScale), c.expected);
    }
}

TEST(SplitPreviewStageInteraction, MeasuringClampsThePanAndSmallPicturesCannotPan)
{
    PreviewZoom zoom = atScale(1, {5000, -5000});
    Interaction stage = measured({4000, 3000}, zoom);
    EXPECT_DOUBLE_EQ(stage.fitScale(), 0.4);
    // 2000 × 1500 pt of content in 1000 × 600.
    EXPECT_EQ(zoom.offset, QSizeF(500, -450));
    EXPECT_TRUE(stage.canPan(zoom));

    PreviewZoom fit;
    Interaction small = measured({300, 200}, fit);
    EXPECT_EQ(small.contentSize(fit), QSizeF(900, 600));
    EXPECT_FALSE(small.canPan(fit));
    EXPECT_EQ(small.pointer(fit), SplitPreviewStage::Pointer::zoomIn);

    PreviewZoom gone = atScale(2, {30, 30});
    measured({0, 0}, gone);
    EXPECT_EQ(gone.offset, QSizeF(0, 0)); // no pixels, no content, no pan
}

TEST(SplitPreviewStageInteraction, ClickZoom)
{
    PreviewZoom zoom;
    zoom.lastScale = 2;
    Interaction stage = measured({4000, 3000}, zoom);

    // Within the double-click interval after opening: dropped.
    stage.opened(later);
    EXPECT_FALSE(stage.tapped({500, 300}, later + doubleClick - 1, doubleClick, true, zoom));
    EXPECT_TRUE(zoom.isFit());

    // At the centre: the last scale, no offset.
    EXPECT_TRUE(stage.tapped({500, 300}, later + doubleClick, doubleClick, true, zoom));
    EXPECT_EQ(zoom.mode, Mode::scale(2));
    EXPECT_EQ(zoom.offset, QSizeF(0, 0));
    // Again: back to fit.
    EXPECT_TRUE(stage.tapped({100, 100}, later * 2, doubleClick, true, zoom));
    EXPECT_TRUE(zoom.isFit());

    // Left of the centre: the image point under the pointer stays there (0.4 → 2 is × 5).
    EXPECT_TRUE(stage.tapped({400, 300}, later * 3, doubleClick, true, zoom));
    EXPECT_EQ(zoom.offset, QSizeF(400, 0)); // −100 × (1 − 5)
    // The point that was 100 pt left of centre is now at −100 × 5 + 400 = −100: under the pointer.

    // An unreadable original, or a stage not measured yet: nothing.
    PreviewZoom other;
    EXPECT_FALSE(stage.tapped({400, 300}, later * 4, doubleClick, false, other));
    Interaction unmeasured;
    EXPECT_FALSE(unmeasured.tapped({400, 300}, later * 4, doubleClick, true, other));
    EXPECT_TRUE(other.isFit());
}

TEST(SplitPreviewStageInteraction, DragPan)
{
    PreviewZoom fit;
    Interaction stage = measured({4000, 3000}, fit);
    stage.dragChanged({50, 50}, fit);
    EXPECT_EQ(fit.offset, QSizeF(0, 0));
    EXPECT_FALSE(stage.isDragging());

    PreviewZoom zoom = atScale(1, {10, 10});
    stage.dragChanged({30, -20}, zoom);
    EXPECT_TRUE(stage.isDragging());
    stage.dragChanged({60, -40}, zoom); // from the latched start, not the last change
    EXPECT_EQ(zoom.offset, QSizeF(70, -30));
    EXPECT_EQ(stage.pointer(zoom), SplitPreviewStage::Pointer::closedHand);
    stage.dragChanged({10000, std::numeric_limits<double>::infinity()}, zoom);
    EXPECT_EQ(zoom.offset, QSizeF(500, 450));
    stage.dragEnded();
    EXPECT_EQ(stage.pointer(zoom), SplitPreviewStage::Pointer::openHand);
}

TEST(SplitPreviewStageInteraction, ScrollPanIsBoundedPerStep)
{
    PreviewZoom zoom = atScale(16);
    Interaction stage = measured({4000, 3000}, zoom);
    stage.scrolled({-40, 25}, zoom);
    EXPECT_EQ(zoom.offset, QSizeF(-40, 25));
    stage.scrolled({1e12, -std::numeric_limits<double>::infinity()}, zoom);
    EXPECT_EQ(zoom.offset, QSizeF(-40 + Interaction::scrollStepLimit, 25 - Interaction::scrollStepLimit));
    stage.scrolled({std::nan(""), 0}, zoom);
    EXPECT_EQ(zoom.offset.width(), -40 + Interaction::scrollStepLimit);
}

TEST(SplitPreviewStageInteraction, PinchBelowFitLandsInFitWithOneCrossing)
{
    PreviewZoom zoom = atScale(1, {100, 50});
    Interaction stage = measured({4000, 3000}, zoom);
    int crossings = 0;
    for (const double m : {0.8, 0.5, 0.3, 0.2, 0.1})
        crossings += stage.pinchChanged(m, {300, 200}, zoom) ? 1 : 0;
    EXPECT_TRUE(zoom.isFit());
    EXPECT_EQ(zoom.offset, QSizeF(0, 0));
    EXPECT_EQ(crossings, 1);
    stage.pinchEnded();

    // A new pinch from fit starts at the fit scale.
    stage.pinchChanged(5, {500, 300}, zoom);
    EXPECT_EQ(zoom.mode, Mode::scale(2));
    // Values of any sign leave it be.
    stage.pinchChanged(-3, {500, 300}, zoom);
    stage.pinchChanged(std::nan(""), {500, 300}, zoom);
    EXPECT_EQ(zoom.mode, Mode::scale(2));
}

TEST(SplitPreviewStageInteraction, SmallPictureGrowsFromFitAndNeverShrinks)
{
    PreviewZoom zoom;
    Interaction stage = measured({300, 200}, zoom); // fit 6
    stage.pinchChanged(0.9, {500, 300}, zoom);
    EXPECT_TRUE(zoom.isFit());
    stage.pinchChanged(1.5, {500, 300}, zoom);
    EXPECT_EQ(zoom.mode, Mode::scale(9));

    PreviewZoom stepped;
    stepped.zoomIn(stage.fitScale());
    EXPECT_EQ(stepped.mode, Mode::scale(8));

    PreviewZoom tiny;
    Interaction dot = measured({20, 10}, tiny); // fit 100, past the largest scale
    dot.pinchChanged(1.2, {500, 300}, tiny);
    EXPECT_TRUE(tiny.isFit());
    tiny.zoomIn(dot.fitScale());
    EXPECT_TRUE(tiny.isFit());
    // Space still goes to the last scale and back.
    EXPECT_TRUE(dot.key(SplitPreviewStage::Key::space, true, false, tiny));
    EXPECT_EQ(tiny.mode, Mode::scale(1));
}

TEST(SplitPreviewStageInteraction, Keys)
{
    PreviewZoom zoom;
    Interaction stage = measured({4000, 3000}, zoom);
    int step = 0;
    EXPECT_FALSE(stage.key(SplitPreviewStage::Key::space, false, true, zoom));
    EXPECT_TRUE(zoom.isFit());
    EXPECT_TRUE(stage.key(SplitPreviewStage::Key::z, true, true, zoom));
    EXPECT_FALSE(zoom.isFit());
    EXPECT_FALSE(stage.key(SplitPreviewStage::Key::left, true, false, zoom, &step));
    EXPECT_EQ(step, 0);
    EXPECT_TRUE(stage.key(SplitPreviewStage::Key::left, true, true, zoom, &step));
    EXPECT_EQ(step, -1);
    EXPECT_TRUE(stage.key(SplitPreviewStage::Key::right, false, true, zoom, &step));
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(stage.key(SplitPreviewStage::Key::other, true, true, zoom));
}

TEST(SplitPreviewStageInteraction, PointerShowsTheMagnifierUntilTheContentOverhangsByMoreThanAPoint)
{
    // 1002 × 600 pt of content at scale 2 on display scale 2: 1 pt each side.
    PreviewZoom zoom = atScale(2);
    Interaction stage = measured({1001, 600}, zoom);
    EXPECT_EQ(stage.pointer(zoom), SplitPreviewStage::Pointer::zoomIn);
    Interaction wider = measured({1002, 600}, zoom);
    EXPECT_EQ(wider.pointer(zoom), SplitPreviewStage::Pointer::openHand);
}
