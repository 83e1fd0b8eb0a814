/*
 * Checks where a picture is placed in the viewport and whether it is drawn smoothly, by calling
 * ZoomedPicturePlan::make on plain sizes with no painter. A table covers fit and fixed scales,
 * with offset, display scale and geometry box varied. A second test covers sizes and scales of
 * zero, which must give an empty rectangle.
 */
#include "BrevixUI/PreviewPictures/ZoomedPicturePlan.h"

#include <gtest/gtest.h>

namespace {

PreviewZoom zoomAtScale(double s, QSizeF offset = {0, 0})
{
    PreviewZoom zoom;
    zoom.mode = PreviewZoom::Mode::scale(s);
    zoom.offset = offset;
    return zoom;
}

// Sets no mode, so it relies on a new PreviewZoom starting out as fit.
PreviewZoom fit(QSizeF offset = {0, 0})
{
    PreviewZoom zoom;
    zoom.offset = offset;
    return zoom;
}

struct PlanCase
{
    const char* name;
    QSizeF picture;
    PreviewZoom zoom;
    QSizeF viewport;
    double displayScale;
    std::optional<QSizeF> geometry;
    QRectF expected;
    bool smooth;
};

TEST(ZoomedPicturePlan, PlacesThePictureByModeScaleGeometryAndOffset)
{
    const QSizeF small(300, 200), view(1000, 600);
    // At a fixed scale the size is picture x scale / display scale, centred, then moved by the
    // offset. 300 x 200 at scale 2 on 2x stays 300 x 200 at x (1000 - 300) / 2 = 350, and the
    // offset of 100 takes it to 450. Fit takes the smaller of 1000 / 300 and 600 / 200, so 3,
    // giving 900 x 600 at x 50. The geometry box replaces the picture's own size: 3000 x 2000
    // fitted to 1600 wide is about 1066.67 high.
    const PlanCase cases[] = {
        {"fit enlarges and centres", small, fit(), view, 2, std::nullopt, {50, 0, 900, 600}, true},
        {"fit ignores offset and geometry", small, fit({100, -50}), view, 2, QSizeF(10, 10), {50, 0, 900, 600}, true},
        {"scale 1 at 2x", small, zoomAtScale(1), view, 2, std::nullopt, {425, 250, 150, 100}, false},
        {"scale 2 at 2x", small, zoomAtScale(2), view, 2, std::nullopt, {350, 200, 300, 200}, false},
        {"offset moves right and up", small, zoomAtScale(2, {100, -50}), view, 2, std::nullopt, {450, 150, 300, 200}, false},
        {"display scale 0 uses the scale", small, zoomAtScale(2), view, 0, std::nullopt, {200, 100, 600, 400}, false},
        {"geometry box, picture fitted and centred", QSizeF(3000, 2000), zoomAtScale(1), QSizeF(1600, 2000), 1,
            QSizeF(1600, 2000), {0, (2000 - 1600.0 * 2000 / 3000) / 2, 1600, 1600.0 * 2000 / 3000}, false},
        {"larger than the viewport is not clipped", small, zoomAtScale(16), view, 1, std::nullopt, {-1900, -1300, 4800, 3200}, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoomedPicturePlan plan = ZoomedPicturePlan::make(c.picture, c.zoom, c.viewport, c.displayScale, c.geometry);
        // The geometry case has thirds in its height, so the sides are compared with a tiny
        // tolerance.
        EXPECT_NEAR(plan.pictureRect.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(plan.pictureRect.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(plan.pictureRect.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(plan.pictureRect.height(), c.expected.height(), 1e-9);
        EXPECT_EQ(plan.smooth, c.smooth);
    }
}

TEST(ZoomedPicturePlan, NothingToDrawForAnEmptyPictureOrViewport)
{
    // One zero side is enough, even though the other is usable; 1000 / 0 would give no fit ratio.
    EXPECT_TRUE(ZoomedPicturePlan::make({0, 200}, fit(), {1000, 600}, 2).pictureRect.isEmpty());
    EXPECT_TRUE(ZoomedPicturePlan::make({300, 200}, fit(), {0, 600}, 2).pictureRect.isEmpty());
    EXPECT_TRUE(ZoomedPicturePlan::make({300, 200}, zoomAtScale(0), {1000, 600}, 2).pictureRect.isEmpty());
}

}
