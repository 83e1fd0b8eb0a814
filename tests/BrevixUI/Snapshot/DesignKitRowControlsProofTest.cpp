// The design kit's row controls rendered at 2x into the build folder's "proofs", to be opened and
// looked at, and measured where the numbers matter: the picture's pixels are twice the plan's.
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "DesignKit/Controls/Row.h"
#include "DesignKit/Controls/SegmentedControl.h"
#include "DesignKit/Controls/Slider.h"
#include "DesignKit/Controls/Stepper.h"
#include "DesignKit/Controls/Toggle.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/widgets/KeyboardFocus.h"

#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTextStream>

#include <gtest/gtest.h>

#include "DesignKitProof.h"

using namespace DesignKitProof;

TEST(DesignKitRowControlsProof, StepperButtonsAreControlHeightSquaresAndFadeWhenDisabled)
{
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        // The value is 9 in 0 to 10 with a step of 3: going up would reach 12, past the end, so
        // plus is disabled, while minus can still go to 6.
        DKStepper stepper("Copies", 9, 0, 10, 3, [](std::int64_t v) { return QString::number(v); });
        DesignEnvironment::setDesignKitDensity(&stepper, density);
        const QImage image = proof(stepper, true, 320, density == DKDensity::chrome ? "dk-stepper-chrome" : "dk-stepper");
        ASSERT_FALSE(image.isNull());
        const StepperPlan plan = stepper.plan();
        // 26 points in chrome and 44 in content, as pixels.
        const int side = density == DKDensity::chrome ? 52 : 88;
        // The corner pixel lies outside both buttons and serves as the background for the runs and
        // for the blend below.
        const QColor canvas = image.pixelColor(1, 1);
        // Sampled 3 pixels below the top edge, clear of the sign.
        const QPoint minusProbe = pixel(plan.minusButton.center()) - QPoint(0, side / 2 - 3);
        // With a side of 88 the probe is 41 pixels above the centre, with 52 it is 23.
        const QPoint plusProbe = pixel(plan.plusButton.center()) - QPoint(0, side / 2 - 3);
        // The run starts at the centre and spreads until it meets the canvas colour, so panel and
        // sign both count as button.
        EXPECT_EQ(horizontalRun(image, pixel(plan.minusButton.center()), canvas), side);
        EXPECT_EQ(verticalRun(image, pixel(plan.minusButton.center()), canvas), side);
        // The faded plus must still differ from the canvas by more than 3 in some channel, or the
        // run would not find its edges.
        EXPECT_EQ(horizontalRun(image, pixel(plan.plusButton.center()), canvas), side);
        // The disabled plus: the same panel at 0.4 over the canvas.
        const QColor panel = Theme::defaultTheme().color("panel", true);
        EXPECT_TRUE(near(image.pixelColor(minusProbe), panel)) << image.pixelColor(minusProbe).name().toStdString();
        // Each channel is 0.4 of the panel plus 0.6 of the canvas: 100 over 50 would give 70.
        EXPECT_TRUE(near(image.pixelColor(plusProbe), blend(panel, canvas, 0.4)))
            << image.pixelColor(plusProbe).name().toStdString();
    }
    // A formatter that returns no text must still leave a control that can be drawn.
    DKStepper empty("Copies", 3, 0, 10, 1, [](std::int64_t) { return QString(); });
    EXPECT_FALSE(proof(empty, false, 320, "dk-stepper-empty-format").isNull());
}

TEST(DesignKitRowControlsProof, SegmentedRaisesTheSelectionInTheWell)
{
    // The last two options share a title and differ only in their id, so equal titles must not
    // upset the control.
    const QList<SegmentOption> options{{"jpeg", "JPEG"}, {"png", "PNG"}, {"webp", "WebP"}, {"same", "WebP"}};
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        for (bool dark : {true, false}) {
            DKSegmentedControl control("Format", options, "png");
            DesignEnvironment::setDesignKitDensity(&control, density);
            const QImage image = proof(control, dark, 320,
                                       QString("dk-segmented-%1-%2").arg(density == DKDensity::chrome ? "chrome" : "content",
                                                                          dark ? "dark" : "light"));
            ASSERT_FALSE(image.isNull());
            // Index 1 is "png", the option selected above.
            const SegmentFace raised = control.plan().segments[1];
            const QColor well = Theme::defaultTheme().color("well", dark);
            // 12 pixels are 6 points in from the segment's top left corner.
            const QPoint probe = pixel(raised.rect.topLeft()) + QPoint(12, 12);
            EXPECT_TRUE(near(image.pixelColor(probe), Theme::defaultTheme().color("panel", dark)));
            // Past the corner, before the text.
            const QPoint side = pixel(QPointF(raised.rect.left() + 10, raised.rect.center().y()));
            // The background is the well here, not the canvas, because the raised segment lies
            // inside the well and the run has to stop at its edge.
            EXPECT_EQ(verticalRun(image, side, well), int(raised.rect.height() * 2));
            // This compares the plan's points, not pixels.
            EXPECT_GE(raised.rect.height(), density == DKDensity::chrome ? 18 : 36);
        }
    }
    // There are no options, so the selected id matches nothing; what remains is 8 points high.
    DKSegmentedControl none("Format", {}, "png");
    EXPECT_EQ(proof(none, true, 120, "dk-segmented-empty").height(), 16);
}

TEST(DesignKitRowControlsProof, SliderAndToggleShowTheSchemesInk)
{
    for (bool dark : {true, false}) {
        const QColor ink = Theme::defaultTheme().accentInk(dark);
        const QString scheme = dark ? "dark" : "light";

        DKSlider slider(QString("Strength"), 0.6, 0, 1);
        const QImage sliderImage = proof(slider, dark, 320, "dk-slider-" + scheme);
        // The geometry is in points of the slider's parent, so the probe below doubles it to reach
        // the picture's pixels.
        const QRect groove = QRectF(slider.slider()->geometry()).toRect();
        // Fusion shades the filled groove lighter or darker: the ink's hue, well saturated.
        const QColor fill = sliderImage.pixelColor(groove.left() * 2 + 40, int(groove.center().y()) * 2);
        // Only the hue is compared, within 8 degrees, because the style alters the lightness.
        EXPECT_NEAR(fill.hslHue(), ink.hslHue(), 8) << scheme.toStdString() << " " << fill.name().toStdString();
        // Qt's saturation runs to 255, so this asks for more than half. A grey has no hue and
        // would make the check above meaningless.
        EXPECT_GT(fill.hslSaturation(), 128);

        DKToggle toggle("Keep metadata", QString("Camera, date and place"), true);
        const QImage toggleImage = proof(toggle, dark, 320, "dk-toggle-on-" + scheme);
        const TogglePlan plan = toggle.plan();
        // 6 points in from the track's left end, where a switched-on toggle shows the accent.
        EXPECT_TRUE(near(toggleImage.pixelColor(pixel(QPointF(plan.track.left() + 6, plan.track.center().y()))), ink));

        DKToggle off("Keep metadata", std::nullopt, false);
        EXPECT_FALSE(proof(off, dark, 320, "dk-toggle-off-" + scheme).isNull());
    }
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        const QString name = density == DKDensity::chrome ? "chrome" : "content";
        DKSlider slider(QString("Strength"), 0.25, 0, 1);
        DesignEnvironment::setDesignKitDensity(&slider, density);
        // In points; the toggle's check below doubles it because it measures a picture.
        const int least = density == DKDensity::chrome ? 26 : 44;
        // From the top of the slider's frame to the bottom of the control, so a label above the
        // slider does not help to reach the minimum.
        EXPECT_GE(slider.sizeHint().height() - slider.plan().sliderFrame.top(), least);
        proof(slider, true, 320, "dk-slider-" + name);

        // The detail is present but empty, unlike the std::nullopt used for the toggle that is
        // off.
        DKToggle toggle("Keep metadata", QString(), true);
        DesignEnvironment::setDesignKitDensity(&toggle, density);
        EXPECT_GE(proof(toggle, true, 320, "dk-toggle-" + name).height(), least * 2);
    }
}

TEST(DesignKitRowControlsProof, RowsInBothDensities)
{
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        const QString name = density == DKDensity::chrome ? "chrome" : "content";
        DKRow row("Quality", QString("Applies to every picture"), new QLabel("60 %"));
        DesignEnvironment::setDesignKitDensity(&row, density);
        const QImage image = proof(row, true, 320, "dk-row-" + name);
        // proof() takes the height from the size hint, so this ties the hint to the plan: a
        // natural height of 43.2 points must give 44 points, or 88 pixels.
        EXPECT_EQ(image.height(), int(std::ceil(row.plan().naturalSize.height())) * 2);

        // An empty detail beside a toggle without a title, written out to be looked at only.
        DKRow empty("Quality", QString(), new DKToggle("", std::nullopt, true));
        DesignEnvironment::setDesignKitDensity(&empty, density);
        proof(empty, false, 320, "dk-row-empty-detail-" + name);
    }
}

namespace {

// Shown in an active window with keyboard focus, then rendered.
QImage focusedProof(QWidget& control, const QString& name)
{
    // Sized as proof() will draw it, before the focus is given.
    control.resize(320, control.sizeHint().height());
    // Without focus there is no ring to measure, so a null image comes back and the callers'
    // assertion stops the test.
    if (!giveKeyboardFocus(control, &control))
        return {};
    return proof(control, true, 320, name);
}

}

TEST(DesignKitRowControlsProof, FocusedControlsShowTheAccentRing)
{
    const QColor ink = Theme::defaultTheme().accentInk(true);
    DKToggle toggle("Keep metadata", std::nullopt, false);
    const QImage toggleImage = focusedProof(toggle, "dk-toggle-focused");
    ASSERT_FALSE(toggleImage.isNull());
    const QRectF ring = toggle.plan().focusRing;
    // 1 point, or 2 pixels, below the ring's top edge, at its middle and so clear of the rounded
    // ends.
    EXPECT_TRUE(near(toggleImage.pixelColor(pixel(QPointF(ring.center().x(), ring.top() + 1))), ink));

    // A value of 3 with a step of 1 can go both ways, so neither button is faded and the ring
    // keeps its full colour.
    DKStepper stepper("Copies", 3, 0, 10, 1, [](std::int64_t v) { return QString::number(v); });
    const QImage stepperImage = focusedProof(stepper, "dk-stepper-focused");
    ASSERT_FALSE(stepperImage.isNull());
    const QRectF minus = stepper.plan().minusButton;
    // The stepper as a whole holds the focus, and the ring is looked for on its minus button.
    EXPECT_TRUE(near(stepperImage.pixelColor(pixel(QPointF(minus.center().x(), minus.top() + 1))), ink));
}
