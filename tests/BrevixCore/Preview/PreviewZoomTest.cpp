/*
 * Checks the zoom state of the preview: a mode that is either "fit" or a fixed scale, the last
 * fixed scale, and a pan offset. Steps, pinches and toggles change the mode and are given the
 * current fit scale where the result depends on it. Returning to fit clears the pan, while the
 * last scale is kept so that toggling can go back to it. The offset tests cover the limits on
 * panning and the correction that holds a point in place while the scale changes.
 */
#include "BrevixCore/Preview/PreviewZoom.h"

#include <gtest/gtest.h>

namespace {

using Mode = PreviewZoom::Mode;

// Sets the fields directly and so bypasses any limits in the methods, which lets a test start from
// a scale such as 20 that zooming itself does not reach.
PreviewZoom atScale(double scale)
{
    PreviewZoom zoom;
    zoom.mode = Mode::scale(scale);
    zoom.lastScale = scale;
    return zoom;
}

TEST(PreviewZoom, LadderSteps)
{
    struct Case
    {
        const char* what;
        std::optional<double> from; // none: from fit
        double fitScale;
        bool zoomIn;
        Mode expected;
    };
    // The steps are 1, 2, 4, 8 and 16, and a step that would land below the fit scale gives fit.
    // From 2 with a fit of 1.5, the next step down is 1, which is under 1.5, so the result is fit.
    // The two "hair" rows allow for rounding: 3.9999999999 counts as 4 and goes on to 8, where a
    // plain comparison would stop at 4.
    const Case cases[] = {
        {"in from fit below 1", std::nullopt, 0.3, true, Mode::scale(1)},
        {"out from 1", 1, 0.3, false, Mode::fit()},
        {"out from 4 above fit", 4, 1.5, false, Mode::scale(2)},
        {"out from 2 when 1 is below fit", 2, 1.5, false, Mode::fit()},
        {"in from 16 stays", 16, 0.3, true, Mode::scale(16)},
        {"in from 3", 3, 0.3, true, Mode::scale(4)},
        {"in from 4", 4, 0.3, true, Mode::scale(8)},
        {"a hair below a step counts as the step", 3.9999999999, 0.3, true, Mode::scale(8)},
        {"a hair above a step counts as the step", 2.0000000001, 0.5, false, Mode::scale(1)},
        {"out from far below 1", 0.5, 0.1, false, Mode::fit()},
        {"in from fit above the ladder stays fitted", std::nullopt, 20, true, Mode::fit()},
        {"in from 8 when the fit is above the ladder", 8, 20, true, Mode::fit()},
        {"out from the top", 16, 0.3, false, Mode::scale(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewZoom zoom = c.from ? atScale(*c.from) : PreviewZoom();
        // A pan other than zero is needed to tell a kept offset from one that was reset.
        zoom.offset = QSizeF(10, 20);
        c.zoomIn ? zoom.zoomIn(c.fitScale) : zoom.zoomOut(c.fitScale);
        EXPECT_EQ(zoom.mode, c.expected);
        if (c.expected.isFit()) {
            EXPECT_EQ(zoom.offset, QSizeF(0, 0));
        } else {
            EXPECT_EQ(zoom.lastScale, c.expected.scaleValue());
            EXPECT_EQ(zoom.offset, QSizeF(10, 20)); // stepping keeps the pan
        }
    }
}

TEST(PreviewZoom, Pinch)
{
    struct Case
    {
        double factor, from, fitScale;
        Mode expected;
    };
    // The product of factor and start is held between 0.06 and 16, and a result below the fit
    // scale becomes fit. So 1 × 0.01 is raised to 0.06, and 3 × 0.8 = 2.4 falls under a fit of 3.
    // For 12 × 1.5 = 18 the cap gives 16, which is less than the fit of 20.
    const Case cases[] = {
        {0.5, 0.1, 0.2, Mode::fit()},
        {100, 1, 0.5, Mode::scale(16)},
        {0.01, 1, 0.001, Mode::scale(0.06)},
        {1.5, 2, 0.5, Mode::scale(3)},
        {0, 2, 0.5, Mode::scale(2)},  // not positive: unchanged
        {-1, 2, 0.5, Mode::scale(2)},
        {std::nan(""), 2, 0.5, Mode::scale(2)},
        {2, 3, 3, Mode::scale(6)},     // a small picture fitted at 3 grows from there
        {0.8, 3, 3, Mode::fit()},
        {1.5, 20, 20, Mode::fit()},    // past the largest scale it stays fitted, never shrinks to 16
        {1.5, 12, 20, Mode::fit()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        PreviewZoom zoom = atScale(c.from);
        zoom.zoom(c.factor, c.fitScale);
        EXPECT_EQ(zoom.mode, c.expected);
    }
}

TEST(PreviewZoom, ToggleFitAndActualSize)
{
    PreviewZoom zoom;
    // A remembered scale beyond the range is brought down to 16 when it is used.
    zoom.lastScale = 40;
    zoom.toggleFit();
    EXPECT_EQ(zoom.mode, Mode::scale(16));
    EXPECT_EQ(zoom.lastScale, 16);

    zoom.offset = QSizeF(5, 5);
    zoom.toggleFit();
    EXPECT_TRUE(zoom.isFit());
    EXPECT_EQ(zoom.offset, QSizeF(0, 0));
    EXPECT_EQ(zoom.lastScale, 16); // kept for the way back
    // While fitted, the effective scale is simply the fit scale passed in; with a fixed scale the
    // argument has no effect.
    EXPECT_EQ(zoom.effectiveScale(0.4), 0.4);

    zoom.offset = QSizeF(3, 4);
    zoom.actualSize();
    EXPECT_EQ(zoom.mode, Mode::scale(1));
    EXPECT_EQ(zoom.lastScale, 1);
    EXPECT_EQ(zoom.offset, QSizeF(3, 4));
    EXPECT_EQ(zoom.effectiveScale(0.4), 1);
}

TEST(PreviewZoom, ModesCompareByScaleOnly)
{
    EXPECT_EQ(Mode::fit(), Mode::fit());
    // Fit is a state of its own and not a scale of 0 in disguise.
    EXPECT_NE(Mode::fit(), Mode::scale(0));
    EXPECT_NE(Mode::scale(1), Mode::scale(2));
}

TEST(PreviewZoom, PercentLabel)
{
    EXPECT_EQ(PreviewZoom().percentLabel(QStringLiteral("Fit")), QStringLiteral("Fit"));
    // Halves are rounded up: 0.125 is 12.5 percent and reads 13%.
    const std::pair<double, const char*> cases[] = {{1, "100%"}, {0.125, "13%"}, {0.06, "6%"}, {16, "1600%"}, {0.375, "38%"}};
    for (const auto& [scale, text] : cases)
        EXPECT_EQ(atScale(scale).percentLabel(QStringLiteral("Fit")), QString::fromUtf8(text));
}

TEST(PreviewZoom, Offsets)
{
    const QSizeF content(1000, 500), viewport(800, 800);
    // The limit is half of what sticks out on each axis: (1000 - 800) / 2 = 100 across, and 0 down
    // because 500 fits into 800. An axis that is not a number also gets 0.
    EXPECT_EQ(PreviewZoom::maxOffset(content, viewport), QSizeF(100, 0));
    EXPECT_EQ(PreviewZoom::maxOffset(QSizeF(std::nan(""), 900), viewport), QSizeF(0, 50));

    PreviewZoom zoom = atScale(2);
    zoom.setOffset(QSizeF(250, -30), content, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(100, 0));
    zoom.setOffset(QSizeF(-250, 0), content, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(-100, 0));
    zoom.offset = QSizeF(-60, 7);
    zoom.clampOffset(content, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(-60, 0));

    // The scale is divided by the second argument, and a 0 there leaves it as it is.
    EXPECT_EQ(PreviewZoom::pointScale(2, 2), 1);
    EXPECT_EQ(PreviewZoom::pointScale(2, 0), 2);
}

TEST(PreviewZoom, RescaleAboutAnAnchor)
{
    // With this content the limits are 4600 and 4700, so clamping does not disturb the first
    // results.
    const QSizeF big(10000, 10000), viewport(800, 600);
    PreviewZoom zoom = atScale(1);
    zoom.offset = QSizeF(30, -40);
    zoom.rescaleOffset(QPointF(0, 0), 1, 2, big, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(60, -80)); // about the centre the offset doubles

    zoom.offset = QSizeF(0, 0);
    // Offsets and anchor are measured from the centre. The point under the pointer is 100 away
    // from the content's middle, 300 after tripling, so the offset must become 100 - 300 = -200,
    // and likewise 50 - 150 = -100.
    zoom.rescaleOffset(QPointF(100, 50), 1, 3, big, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(-200, -100)); // the point under the pointer stays put

    zoom.rescaleOffset(QPointF(100, 50), 0, 3, big, viewport);
    EXPECT_EQ(zoom.offset, QSizeF(-200, -100)); // an old scale of 0 changes nothing

    // Unclamped this would be -20000 and -10000. Content of 1000 × 600 in a view of 800 × 600
    // allows only 100 and 0.
    zoom.rescaleOffset(QPointF(0, 0), 1, 100, QSizeF(1000, 600), viewport);
    EXPECT_EQ(zoom.offset, QSizeF(-100, 0)); // then clamped
}

} // namespace
