/*
 * Checks how a slider maps a floating-point range onto whole positions and back. SliderScale does
 * the arithmetic: position turns a value into a step from 0 to steps, and value turns a step into
 * a number, or into nothing when the range is unusable. DKSlider wraps a QSlider around it, keeps
 * the caller's value as given and emits valueWritten when the user moves it. The last test covers
 * its layout and colours under different environments.
 */
#include "DesignKit/Controls/Slider.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
}

TEST(SliderScale, TheEndsWriteExactlyTheBounds)
{
    // Each range strains the arithmetic differently. Decimal fractions are inexact in binary, so
    // adding the width back to the lower bound may miss the upper one; the width of
    // -largest...largest overflows to infinity; 2.5...2.5 has no width at all.
    const std::pair<double, double> ranges[] = {{0, 1}, {0.1, 0.7}, {-3.3, 1e9}, {-largest, largest}, {2.5, 2.5}};
    for (const auto& [lower, upper] : ranges) {
        SCOPED_TRACE(testing::Message() << lower << "..." << upper);
        EXPECT_EQ(SliderScale::value(0, lower, upper), lower);
        EXPECT_EQ(SliderScale::value(SliderScale::steps, lower, upper), upper);
        const std::optional<double> middle = SliderScale::value(SliderScale::steps / 2, lower, upper);
        ASSERT_TRUE(middle);
        EXPECT_TRUE(std::isfinite(*middle));
        EXPECT_GE(*middle, lower);
        EXPECT_LE(*middle, upper);
    }
}

TEST(SliderScale, UnusableValuesAndRangesShowTheLowerEndAndWriteNothing)
{
    struct Case
    {
        double value, lower, upper;
        int position;
        // Whether the range can turn a position into a value. A bad value in a good range still
        // writes; an inverted, NaN or infinite range does not.
        bool writes;
    };
    const Case cases[] = {
        {0.5, 0, 1, SliderScale::steps / 2, true},
        {notANumber, 0, 1, 0, true},           // not a number: the lower end
        {7, 0, 1, SliderScale::steps, true}, // outside: the nearest end
        {-7, 0, 1, 0, true},
        {2, 2, 2, 0, true},             // zero width: no division
        {0.5, 1, 0, 0, false},          // inverted
        {0.5, notANumber, 1, 0, false},
        {0.5, 0, inf, 0, false},
        {0, -largest, largest, SliderScale::steps / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.lower << "..." << c.upper);
        EXPECT_EQ(SliderScale::position(c.value, c.lower, c.upper), c.position);
        // Feeds in the expected position rather than the computed one, so the two directions are
        // checked independently.
        EXPECT_EQ(SliderScale::value(c.position, c.lower, c.upper).has_value(), c.writes);
    }
}

TEST(DKSlider, HeldValuesStayUntilTheUserMovesIt)
{
    // The value 7 lies outside 0...1, so the handle rests at the top end while the slider goes on
    // holding 7.
    DKSlider slider(QString("Strength"), 7, 0, 1);
    QSignalSpy written(&slider, &DKSlider::valueWritten);
    EXPECT_EQ(slider.slider()->value(), SliderScale::steps);
    slider.setRange(0, 2);
    slider.setValue(notANumber);
    EXPECT_EQ(slider.slider()->value(), 0);
    EXPECT_EQ(written.count(), 0);
    // The NaN is still held, though the handle shows the lower end; neither setter replaces it or
    // emits a signal.
    EXPECT_TRUE(std::isnan(slider.value()));

    QTest::keyClick(slider.slider(), Qt::Key_End);
    ASSERT_EQ(written.count(), 1);
    // The End key goes to the last step, which must give exactly the new upper bound of 2, not the
    // earlier 1.
    EXPECT_EQ(written[0].first().toDouble(), 2.0);
    QTest::keyClick(slider.slider(), Qt::Key_Home);
    EXPECT_EQ(written[1].first().toDouble(), 0.0);

    slider.setRange(5, 1); // inverted: cannot be moved
    EXPECT_FALSE(slider.slider()->isEnabled());
    EXPECT_EQ(slider.slider()->accessibleName(), "Strength");
}

TEST(DKSlider, TintAndFrameFollowTheEnvironment)
{
    QWidget parent;
    auto* slider = new DKSlider(std::nullopt, 0.5, 0, 1, &parent);
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        // Set on the parent and read on the child: the slider must follow changes made above it
        // after it was built.
        DesignEnvironment::setColorScheme(&parent, scheme);
        EXPECT_EQ(slider->slider()->palette().color(QPalette::Highlight),
                  Theme::defaultTheme().accentInk(scheme == ColorScheme::dark));
    }
    EXPECT_EQ(slider->plan().sliderFrame.top(), 0); // no label, no gap
    EXPECT_GE(slider->sizeHint().height(), 44);
    DesignEnvironment::setDesignKitDensity(&parent, DKDensity::chrome);
    EXPECT_GE(slider->sizeHint().height(), 26);
    EXPECT_LT(slider->sizeHint().height(), 44);

    slider->setLabel(QString("Strength"));
    const SliderPlan plan = slider->plan();
    EXPECT_EQ(plan.labelFont->pixelSize(), 11.5);
    EXPECT_DOUBLE_EQ(plan.sliderFrame.top(), plan.labelBox.bottom() + 4);
}
