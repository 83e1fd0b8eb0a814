/*
 * Checks the geometry that rows and toggles compute, then the widgets built on it. The plan tests
 * call planRow and planToggle directly with an environment whose density picks the font sizes and,
 * for the toggle, the least height, and compare the resulting rectangles. The widget tests size a
 * DKRow or DKToggle from its own sizeHint, then read back child geometry, signals and the
 * accessible element.
 */
#include "DesignKit/Controls/Row.h"
#include "DesignKit/Controls/Toggle.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

EnvironmentValues rowEnvironment(DKDensity density)
{
    EnvironmentValues env;
    env.designKitDensity = density;
    return env;
}

}

TEST(RowPlan, TheDetailLineIsLeftOutOnlyWhenAbsent)
{
    const EnvironmentValues env;
    const RowPlan none = planRow(env, "Label", std::nullopt, std::nullopt, 300);
    const RowPlan empty = planRow(env, "Label", QString(), std::nullopt, 300);
    // Taken from the plan because it depends on the font in use. With a 20 px label and a 16 px
    // detail line, the row is 36 px high without a detail and 8 + 20 + 2 + 16 + 8 = 54 px with an
    // empty one.
    const double labelHeight = none.column.labelFont.height();
    EXPECT_DOUBLE_EQ(none.naturalSize.height(), 8 + labelHeight + 8);
    EXPECT_DOUBLE_EQ(empty.naturalSize.height(),
                     8 + labelHeight + 2 + empty.column.detailFont.height() + 8);
}

TEST(RowPlan, ChromeChangesOnlyTheTextSizes)
{
    // The 14 is the distance from the trailing item's top down to its baseline.
    const RowTrailing trailing{QSizeF(40, 20), 14};
    const RowPlan content = planRow(rowEnvironment(DKDensity::content), "Label", "Detail", trailing, 300);
    const RowPlan chrome = planRow(rowEnvironment(DKDensity::chrome), "Label", "Detail", trailing, 300);
    EXPECT_EQ(content.column.labelFont.pixelSize(), 17);
    EXPECT_EQ(content.column.detailFont.pixelSize(), 13);
    EXPECT_EQ(chrome.column.labelFont.pixelSize(), 11.5);
    EXPECT_EQ(chrome.column.detailFont.pixelSize(), 10);
    for (const RowPlan& plan : {content, chrome}) {
        // Trailing content at the far edge, on the label's baseline; the column 12 + 12 + 12 px
        // (gap, least spacer, gap) short of it.
        ASSERT_TRUE(plan.trailing);
        EXPECT_DOUBLE_EQ(plan.trailing->right(), 300);
        EXPECT_DOUBLE_EQ(plan.trailing->top() + 14, plan.baseline);
        EXPECT_DOUBLE_EQ(plan.columnTopLeft.y() + plan.column.firstBaseline(), plan.baseline);
        EXPECT_DOUBLE_EQ(plan.columnWidth, 300 - 40 - 36);
        // Aligning baselines pushes one of the two items down, so the 8 px top padding is measured
        // to whichever starts higher.
        EXPECT_DOUBLE_EQ(std::min(plan.columnTopLeft.y(), plan.trailing->top()), 8);
    }
}

TEST(DKRow, TrailingTextSitsOnTheLabelsBaseline)
{
    auto* value = new QLabel("42 %");
    DKRow row("Quality", "Applies to every picture", value);
    row.resize(320, row.sizeHint().height());
    // A hidden widget gets its pending resize event when shown, so the label's geometry is read
    // after this.
    row.show();
    const RowPlan plan = row.plan();
    const QFontMetricsF metrics(value->font());
    // QLabel centres its text vertically: a 20 px label with 16 px of text and a 12 px ascent has
    // its baseline at y + 2 + 12.
    const double valueBaseline = value->y() + (value->height() - metrics.height()) / 2 + metrics.ascent();
    EXPECT_NEAR(valueBaseline, plan.baseline, 1.0);
    // QRect::right() is left + width - 1, hence the added 1.
    EXPECT_EQ(value->geometry().right() + 1, 320);
    // The row becomes the label's parent and so deletes it; the caller must not.
    EXPECT_EQ(value->parentWidget(), &row);
}

TEST(TogglePlan, TheSwitchSitsAtTheFarEndOfAtLeastTheControlHeight)
{
    const TogglePlan content = planToggle(rowEnvironment(DKDensity::content), "Label", std::nullopt, true, QSizeF(300, 44));
    EXPECT_DOUBLE_EQ(content.naturalSize.height(), 44);
    // The track stops ringOutset short of the edge, so the outset still fits within the 300 px.
    EXPECT_DOUBLE_EQ(content.track.right() + TogglePlan::ringOutset, 300);
    EXPECT_EQ(content.track.size(), TogglePlan::trackSize);
    EXPECT_DOUBLE_EQ(content.knob.right(), content.track.right() - 2); // on: knob at the trailing end
    const TogglePlan off = planToggle(rowEnvironment(DKDensity::content), "Label", std::nullopt, false, QSizeF(300, 44));
    EXPECT_DOUBLE_EQ(off.knob.left(), off.track.left() + 2);

    const TogglePlan chrome = planToggle(rowEnvironment(DKDensity::chrome), "Label", std::nullopt, true, {});
    EXPECT_DOUBLE_EQ(chrome.naturalSize.height(), 26);
    EXPECT_EQ(chrome.column.labelFont.pixelSize(), 11.5);
    // An empty description is a second line, 2 px under the label.
    const TogglePlan described = planToggle(rowEnvironment(DKDensity::chrome), "Label", QString(), true, {});
    EXPECT_DOUBLE_EQ(described.column.naturalSize().height(),
                     described.column.labelFont.height() + 2 + described.column.detailFont.height());
    EXPECT_EQ(described.column.detailFont.pixelSize(), 10);
}

TEST(DKToggle, ClickSpaceAndTheAccessibleActionFlipIt)
{
    DKToggle toggle("Keep metadata", "Camera and location", false);
    toggle.resize(300, toggle.sizeHint().height());
    QSignalSpy toggled(&toggle, &DKToggle::toggled);
    // This point is at the left, far from the switch, so a press on the text side must flip it
    // too.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(toggle.isOn());
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggle.focusPolicy(), Qt::TabFocus);

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::CheckBox);
    EXPECT_EQ(element->text(QAccessible::Name), "Keep metadata");
    EXPECT_EQ(element->text(QAccessible::Description), "Camera and location");
    EXPECT_TRUE(element->state().checkable);
    EXPECT_FALSE(element->state().checked);
    element->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(element->state().checked);
    // The caller's own change writes nothing back.
    toggle.setOn(false);
    // The three are the click, Space and the accessible action; setOn changes the state without
    // emitting.
    EXPECT_EQ(toggled.count(), 3);
}
