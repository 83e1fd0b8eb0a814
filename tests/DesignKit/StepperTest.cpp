/*
 * Checks a stepper that moves a 64-bit integer up or down by a fixed step within bounds.
 * StepperRules decides whether a step is possible and what it gives, planStepper lays out the
 * label, the value and the two buttons, and DKStepper joins them with mouse, keys and
 * accessibility. A step that cannot be taken is an empty optional in the rules, and in the widget
 * a press that changes and writes nothing.
 */
#include "DesignKit/Controls/Stepper.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using std::int64_t;
constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

EnvironmentValues stepperEnvironment(DKDensity density)
{
    EnvironmentValues env;
    env.designKitDensity = density;
    return env;
}

// The plainest value formatter, for the widget tests that do not look at the text.
QString plain(int64_t value)
{
    return QString::number(value);
}

}

TEST(StepperRules, StepsOnlyWithinTheBoundsAndNeverOverflow)
{
    struct Case
    {
        int64_t value, min, max, step;
        // The results of one step down and one step up; an empty one means that step is not
        // possible.
        std::optional<int64_t> down, up;
    };
    // Each direction looks at its own bound alone. From 12 in 0...10 a step down gives 9, although
    // 12 is already too high. With bounds 10...0, 5 - 1 = 4 is under the minimum and 5 + 1 = 6 is
    // over the maximum, so neither works. Overflow must be caught before adding or subtracting,
    // since signed overflow is undefined in C++.
    const Case cases[] = {
        {9, 0, 10, 3, 6, std::nullopt},          // 12 would pass the top
        {10, 0, 10, 3, 7, std::nullopt},
        {1, 0, 10, 3, std::nullopt, 4},          // -2 would pass the bottom
        {12, 0, 10, 3, 9, std::nullopt},         // outside already: not pulled back
        {5, 0, 10, 0, 5, 5},                     // a zero step writes the same value
        {10, 0, 10, 1, 9, std::nullopt},
        {0, 0, 10, 1, std::nullopt, 1},
        {int64Max, 0, int64Max, 1, int64Max - 1, std::nullopt},
        {int64Min, int64Min, 0, 1, std::nullopt, int64Min + 1},
        {1, int64Min, int64Max, int64Max, 1 - int64Max, std::nullopt}, // 1 + MAX overflows
        {0, int64Min, int64Max, int64Min, std::nullopt, int64Min}, // 0 - MIN overflows
        {5, 10, 0, 1, std::nullopt, std::nullopt},                   // inverted bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << "..." << c.max << " by " << c.step);
        EXPECT_EQ(StepperRules::decreased(c.value, c.min, c.step), c.down);
        EXPECT_EQ(StepperRules::increased(c.value, c.max, c.step), c.up);
    }
}

TEST(StepperPlan, SizesFollowTheDensityAndTheValueSlotStaysWide)
{
    const StepperPlan content = planStepper(stepperEnvironment(DKDensity::content), "Copies", 3, 0, 10, 1, "3", 400);
    EXPECT_EQ(content.minusButton.size(), QSizeF(44, 44));
    EXPECT_EQ(content.plusButton.size(), QSizeF(44, 44));
    EXPECT_EQ(content.labelFont.pixelSize(), 13);
    EXPECT_EQ(content.signFont.pixelSize(), 17);
    EXPECT_EQ(content.valueFont.pixelSize(), 15);
    // The layout runs inwards from the far edge: the plus button spans 356 to 400, the value box
    // ends at 340, and the minus button and the label follow, each 16 px further in.
    EXPECT_DOUBLE_EQ(content.plusButton.right(), 400);
    EXPECT_DOUBLE_EQ(content.plusButton.left() - content.valueBox.right(), 16);
    EXPECT_DOUBLE_EQ(content.valueBox.left() - content.minusButton.right(), 16);
    EXPECT_DOUBLE_EQ(content.minusButton.left() - content.labelBox.right(), 16);

    const StepperPlan chrome = planStepper(stepperEnvironment(DKDensity::chrome), "Copies", 3, 0, 10, 1, "", 400);
    EXPECT_EQ(chrome.minusButton.size(), QSizeF(26, 26));
    EXPECT_EQ(chrome.labelFont.pixelSize(), 10);
    EXPECT_EQ(chrome.signFont.pixelSize(), 15);
    // An empty value keeps its 64 px slot.
    EXPECT_DOUBLE_EQ(chrome.valueBox.width(), 64);
}

TEST(DKStepper, ButtonsStepFromTheCurrentValueUntilTheStepIsNotPossible)
{
    DKStepper stepper("Copies", 9, 0, 10, 3, plain);
    stepper.resize(stepper.sizeHint());
    QSignalSpy written(&stepper, &DKStepper::valueWritten);
    // Asks for the plan again on each press, so the click still lands if a new value moves the
    // buttons. The event goes to the stepper itself at the button's centre.
    const auto click = [&](bool plus) {
        const StepperPlan layout = stepper.plan();
        QTest::mouseClick(&stepper, Qt::LeftButton, {}, (plus ? layout.plusButton : layout.minusButton).center().toPoint());
    };

    click(true); // 12 would pass the top: disabled
    EXPECT_EQ(stepper.value(), 9);
    EXPECT_EQ(written.count(), 0);
    click(false);
    EXPECT_EQ(stepper.value(), 6);

    stepper.setValue(10);
    QList<int64_t> seen;
    for (int i = 0; i < 4; ++i) {
        click(false);
        seen.append(stepper.value());
    }
    // Going down from 10 by 3 gives 7, 4 and 1; the fourth press would reach -2, so the value
    // stays at 1.
    EXPECT_EQ(seen, (QList<int64_t>{7, 4, 1, 1}));
    // One write from 9 to 6 and three from the loop. The setValue(10) between them and the refused
    // last press add none.
    EXPECT_EQ(written.count(), 4);
    EXPECT_EQ(written.last().first().value<int64_t>(), 1);
}

TEST(DKStepper, AZeroStepStillWritesOnEveryPress)
{
    DKStepper stepper("Copies", 5, 0, 10, 0, plain);
    stepper.resize(stepper.sizeHint());
    QSignalSpy written(&stepper, &DKStepper::valueWritten);
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, stepper.plan().plusButton.center().toPoint());
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, stepper.plan().minusButton.center().toPoint());
    // Adding or subtracting 0 is a possible step, so the signal reports the press and not a change
    // of value.
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(stepper.value(), 5);
}

TEST(DKStepper, KeysStepLikeTheButtons)
{
    DKStepper stepper("Copies", 5, 0, 6, 1, plain);
    EXPECT_EQ(stepper.focusPolicy(), Qt::TabFocus);
    QTest::keyClick(&stepper, Qt::Key_Up);
    EXPECT_EQ(stepper.value(), 6);
    QTest::keyClick(&stepper, Qt::Key_Up); // not possible
    EXPECT_EQ(stepper.value(), 6);
    QTest::keyClick(&stepper, Qt::Key_Minus);
    QTest::keyClick(&stepper, Qt::Key_Left);
    // Minus and Left both step down, taking 6 to 5 and then to 4.
    EXPECT_EQ(stepper.value(), 4);
}

TEST(DKStepper, IsOneAccessibleElementWithItsValueAndTwoActions)
{
    // The format is the caller's and may return an empty string, as it does here for 3. Starting
    // at the largest 64-bit value makes an unchecked increase overflow.
    DKStepper stepper("Copies", int64Max, 0, int64Max, 1, [](int64_t v) { return v == 3 ? QString() : QString::number(v); });
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&stepper);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::SpinBox);
    EXPECT_EQ(element->text(QAccessible::Name), "Copies");
    EXPECT_EQ(element->text(QAccessible::Value), QString::number(int64Max));
    // The two buttons are not elements of their own; assistive tools reach them as the increase
    // and decrease actions of this one.
    EXPECT_EQ(element->childCount(), 0);
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::increaseAction()), "Increase Copies");
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::decreaseAction()), "Decrease Copies");

    actions->doAction(QAccessibleActionInterface::increaseAction()); // at the top of 64 bits: nothing
    EXPECT_EQ(stepper.value(), int64Max);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(stepper.value(), int64Max - 1);

    stepper.setValue(3); // a format giving nothing gives an empty value
    // QString treats null and empty strings as equal here, so either satisfies the check.
    EXPECT_EQ(element->text(QAccessible::Value), QString());
}
