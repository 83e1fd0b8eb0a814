/*
 * Checks the slider's arithmetic alone first, then the slider widget, then the spinner.
 * RQSliderGeometry turns a value into a knob position and a pointer position back into a value,
 * both over the width left beside a 16-wide knob. The widget shows a native slider until proof
 * rendering is set on an ancestor; then it hides that one, paints itself and handles the mouse. A
 * value outside the range is drawn at the nearer end but kept as given until a drag replaces it.
 */
#include "RenderProof.h"

#include "RQPlayground/Controls/RQSlider.h"
#include "RQPlayground/Controls/RQSpinner.h"
#include "RQPlayground/Environment/RQEnvironment.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(RQSliderGeometry, KnobAndFillFollowTheValueHeldInRange)
{
    struct Case
    {
        double width, lower, upper, value, knobX, fill;
    };
    // The knob travels width - 16 and the fill ends at its centre. For 216 and 5 of 0..10: 200 *
    // 0.5 = 100, and 100 + 8 = 108. When there is no travel, no proper range or a number that is
    // not finite, the knob stays at 0 with a fill of 8.
    const Case cases[] = {
        {216, 0, 10, 5, 100, 108},
        {216, 0, 10, 12, 200, 208},  // beyond the range: the trailing end
        {216, 0, 10, -3, 0, 8},      // below: the leading end
        {216, -1, 1, 0, 100, 108},
        {16, 0, 10, 5, 0, 8},        // no wider than the knob
        {10, 0, 10, 5, 0, 8},
        {0, 0, 10, 5, 0, 8},
        {216, 3, 3, 3, 0, 8},        // equal bounds
        {216, 10, 0, 5, 0, 8},       // reversed bounds
        {216, 0, inf, 5, 0, 8},
        {216, 0, 10, nan, 0, 8},
        {nan, 0, 10, 5, 0, 8},
    };
    for (const Case& c : cases) {
        const RQSliderGeometry g{c.width, c.lower, c.upper};
        EXPECT_DOUBLE_EQ(g.knobX(c.value), c.knobX) << c.width << " " << c.lower << ".." << c.upper << " " << c.value;
        EXPECT_DOUBLE_EQ(g.fillWidth(c.value), c.fill) << c.width << " " << c.lower << ".." << c.upper << " " << c.value;
    }
}

TEST(RQSliderGeometry, PointerPositionMapsToAValueOrNone)
{
    // The inverse takes off half the knob first: (58 - 8) / 200 * 10 = 2.5. At 3 the result would
    // be negative and at 500 over 10, so both are held to the bounds.
    const RQSliderGeometry g{216, 0, 10};
    EXPECT_DOUBLE_EQ(*g.valueAt(108), 5);
    EXPECT_DOUBLE_EQ(*g.valueAt(3), 0);    // left of the knob's half-width
    EXPECT_DOUBLE_EQ(*g.valueAt(500), 10); // past the trailing end
    EXPECT_DOUBLE_EQ(*g.valueAt(58), 2.5);
    EXPECT_FALSE(g.valueAt(nan).has_value());
    // Without travel, or with equal bounds, no value can be worked out and none is returned. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_FALSE((RQSliderGeometry{16, 0, 10}.valueAt(8).has_value()));
    EXPECT_FALSE((RQSliderGeometry{216, 4, 4}.valueAt(100).has_value()));
}

TEST(RQSlider, ProofRenderDrawsItAndADragSetsTheValue)
{
    QWidget box;
    auto* slider = new RQSlider(12, 0, 10, &box);
    slider->setGeometry(0, 0, 216, 22);
    // A second tree without the setting shows that proof rendering reaches only the descendants of
    // the widget it is set on.
    QWidget other;
    auto* elsewhere = new RQSlider(5, 0, 10, &other);
    EXPECT_FALSE(slider->drawn());
    EXPECT_FALSE(slider->nativeSlider()->isHidden());
    EXPECT_EQ(slider->nativeSlider()->value(), RQSlider::nativeSteps); // 12 shows at the end

    RQEnvironment::setProofRender(&box, true);
    EXPECT_TRUE(slider->drawn());
    EXPECT_TRUE(slider->nativeSlider()->isHidden());
    EXPECT_FALSE(elsewhere->drawn());
    EXPECT_EQ(slider->value(), 12); // drawn at the end, kept

    // The spy counts from here: the press moves 12 to 5 and the drag moves 5 to 0, while the
    // release at the same spot changes nothing and must not signal a third time.
    QSignalSpy changes(slider, &RQSlider::valueChanged);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(108, 11));
    EXPECT_DOUBLE_EQ(slider->value(), 5);
    // A move event names no button of its own; the held left button in the next argument is what
    // makes it a drag. At x = 2 the pointer is left of the half-knob, so the value is 0.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 11), slider->mapToGlobal(QPointF(2, 11)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(2, 11));
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    EXPECT_EQ(changes.count(), 2);

    slider->setEnabled(false);
    // Enabled, this press would give (200 - 8) / 200 * 10 = 9.6.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(200, 11));
    EXPECT_DOUBLE_EQ(slider->value(), 0);

    // With equal bounds the geometry offers no value, so a press leaves 3 in place. The slider is
    // declared after its parent box and so is destroyed first, which takes it off the box's list
    // of children.
    RQSlider flat(3, 3, 3, &box);
    flat.setGeometry(0, 0, 216, 22);
    QTest::mousePress(&flat, Qt::LeftButton, {}, QPoint(150, 11));
    EXPECT_DOUBLE_EQ(flat.value(), 3);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->valueInterface()->maximumValue().toDouble(), 10);
}

TEST(RQSlider, DrawnKnobCentreAndFillEndAt108)
{
    for (bool dark : {false, true}) {
        QWidget box;
        RQEnvironment::setProofRender(&box, true);
        auto* slider = new RQSlider(5, 0, 10, &box);
        slider->setGeometry(0, 0, 216, 22);
        const QImage picture = renderAt2x(box, dark, 216, 22);
        ASSERT_FALSE(picture.isNull());
        const int mid = 22; // 11 points down
        const QColor accent(dark ? "#FF9971" : "#AF3F00");
        // The fill runs under the knob to its centre: accent left of the knob (clear of its shadow), white at the
        // knob's centre, the bare track right of the knob.
        EXPECT_TRUE(near(picture.pixelColor(2 * 90, mid), accent, 3)) << dark;
        EXPECT_TRUE(near(picture.pixelColor(2 * 108, mid), Qt::white, 2)) << dark;
        // Two points past the knob's right edge at 116, and well past the fill's end at 108.
        EXPECT_FALSE(near(picture.pixelColor(2 * 118, mid), accent, 40)) << dark;
        // The knob spans 100 ... 116: just outside it on both sides is not white.
        EXPECT_FALSE(near(picture.pixelColor(2 * 99, mid - 2 * 7), Qt::white, 10)) << dark;
        // Pixel 203 is about 1.5 points inside the knob's left edge at 100; the wide tolerance
        // leaves room for blending there.
        EXPECT_TRUE(near(picture.pixelColor(2 * 101 + 1, mid), Qt::white, 60)) << dark;
    }
}

TEST(RQSlider, DisabledDrawnSliderFadesAsOneGroup)
{
    QWidget box;
    RQEnvironment::setProofRender(&box, true);
    auto* slider = new RQSlider(5, 0, 10, &box);
    slider->setGeometry(0, 0, 216, 22);
    slider->setEnabled(false);
    const QImage picture = renderAt2x(box, false, 216, 22);
    ASSERT_FALSE(picture.isNull());
    // One point from the top and far right of the knob, this pixel is clear of the track and shows
    // the bare background.
    const QColor canvas = picture.pixelColor(2 * 150, 2);
    QColor white(Qt::white);
    // The whole slider is painted and then faded to 0.4. Were each part faded alone, the fill,
    // which reaches the knob's centre, would tint the white there.
    white.setAlphaF(0.4f);
    QColor accent("#AF3F00");
    accent.setAlphaF(0.4f);
    // The knob's centre: faded white over the canvas, with no accent showing through it.
    EXPECT_TRUE(near(picture.pixelColor(2 * 108, 22), over(white, canvas), 3));
    EXPECT_TRUE(near(picture.pixelColor(2 * 60, 22), over(accent, canvas), 3));
}

TEST(RQSpinner, TurnsOnceShownAndSaysInProgress)
{
    RQSpinner spinner;
    EXPECT_EQ(spinner.size(), QSize(16, 16));
    EXPECT_FALSE(spinner.spinning());
    EXPECT_EQ(spinner.accessibleName(), "In progress");
    spinner.show();
    // The spinner stands still until shown, so a hidden one runs no animation.
    EXPECT_TRUE(spinner.spinning());
    QTRY_VERIFY_WITH_TIMEOUT(spinner.angle() > 10, 2000);
}

}
