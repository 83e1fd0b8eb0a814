/*
 * Checks a control that offers a few options side by side and holds the value of the chosen one.
 * planSegmented turns the options, the selected value and a width into rectangles, fonts and
 * colour tokens, which the first tests compare without a widget. The later tests drive
 * DKSegmentedControl by mouse, keyboard and accessibility, and watch selectionWritten to tell user
 * writes from presses that change nothing. Segments are looked up by option value throughout, not
 * by label or position.
 */
#include "DesignKit/Controls/SegmentedControl.h"
#include "support/widgets/KeyboardFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

EnvironmentValues segmentedEnvironment(DKDensity density)
{
    EnvironmentValues env;
    env.designKitDensity = density;
    return env;
}

// Each option is a value followed by its label; selections, signals and segment lookups use the
// value.
const QList<SegmentOption> sizes{{"s", "Small"}, {"m", "Medium"}, {"l", "Large"}};

// Reduces a plan to one flag per segment, in order, so a single comparison covers both how many
// segments there are and which is raised.
QList<bool> raised(const SegmentedPlan& plan)
{
    QList<bool> flags;
    for (const SegmentFace& face : plan.segments)
        flags.append(face.selected);
    return flags;
}

}

TEST(SegmentedPlan, SegmentsShareTheWellAndOnlyTheSelectionIsRaised)
{
    const SegmentedPlan plan = planSegmented(segmentedEnvironment(DKDensity::content), sizes, "m", 308);
    ASSERT_EQ(plan.segments.size(), 3);
    EXPECT_EQ(raised(plan), (QList<bool>{false, true, false}));
    // (308 - 2 x 4 inset - 2 x 4 gaps) / 3 = 97.33 each, starting 4 px in.
    EXPECT_DOUBLE_EQ(plan.segments[0].rect.left(), 4);
    EXPECT_DOUBLE_EQ(plan.segments[0].rect.width(), 292.0 / 3);
    EXPECT_DOUBLE_EQ(plan.segments[1].rect.left() - plan.segments[0].rect.right(), 4);
    // The last segment ends 4 px short of 308, so the three widths and two gaps use up the well
    // without a rounding gap at the end.
    EXPECT_DOUBLE_EQ(plan.segments[2].rect.right(), 304);
    EXPECT_EQ(plan.segments[0].rect.height(), 36);
    // The 36 px segment plus the 4 px inset above and below it.
    EXPECT_EQ(plan.well.height(), 44);
    EXPECT_EQ(plan.segments[1].font.pixelSize(), 15);
    EXPECT_EQ(plan.segments[1].textToken, "text1");
    EXPECT_EQ(plan.segments[0].textToken, "text2");

    const SegmentedPlan chrome = planSegmented(segmentedEnvironment(DKDensity::chrome), sizes, "m", 308);
    EXPECT_EQ(chrome.segments[0].font.pixelSize(), 11.5);
    EXPECT_GE(chrome.segments[0].rect.height(), 18);
    EXPECT_DOUBLE_EQ(chrome.segments[0].rect.left(), 4);
}

TEST(SegmentedPlan, SelectionIsByValueNeverByLabel)
{
    const EnvironmentValues env;
    // A selection matching no value raises none.
    EXPECT_EQ(raised(planSegmented(env, sizes, "Medium", 300)), (QList<bool>{false, false, false}));
    // Equal labels, different values: told apart.
    const QList<SegmentOption> twins{{"a", "Same"}, {"b", "Same"}};
    EXPECT_EQ(raised(planSegmented(env, twins, "b", 300)), (QList<bool>{false, true}));
    // A repeated value keeps only its first option, so no selection raises two segments.
    const QList<SegmentOption> repeated{{"a", "First"}, {"b", "Other"}, {"a", "Again"}};
    const SegmentedPlan plan = planSegmented(env, repeated, "a", 300);
    // Three options go in and two come out: the later \"a\" is dropped, label included, and the
    // earlier one keeps its place.
    ASSERT_EQ(plan.segments.size(), 2);
    EXPECT_EQ(plan.segments[0].label, "First");
}

TEST(SegmentedPlan, NoOptionsLeaveTheInsetWellAlone)
{
    const SegmentedPlan plan = planSegmented(EnvironmentValues(), {}, "x", 120);
    EXPECT_TRUE(plan.segments.isEmpty());
    // With no segments, the height is just the two 4 px insets. The well still takes the offered
    // 120 px, while the natural width shrinks to the insets as well.
    EXPECT_EQ(plan.well, QRectF(0, 0, 120, 8));
    EXPECT_EQ(plan.naturalSize, QSizeF(8, 8));
}

TEST(DKSegmentedControl, APressWritesTheValueEvenWhenAlreadySelected)
{
    // The starting selection matches no option, so the first click makes a choice and the second
    // repeats it; both must be written.
    DKSegmentedControl control("Size", sizes, "nothing");
    control.resize(300, control.sizeHint().height());
    QSignalSpy written(&control, &DKSegmentedControl::selectionWritten);
    QTest::mouseClick(control.segment("l"), Qt::LeftButton);
    QTest::mouseClick(control.segment("l"), Qt::LeftButton);
    ASSERT_EQ(written.count(), 2);
    EXPECT_EQ(written[1].first().toString(), "l");
    EXPECT_EQ(control.selection(), "l");
    // A click never takes focus; Tab and Space do.
    EXPECT_FALSE(control.segment("l")->hasFocus());
    // The key event is sent straight to this segment, so it need not hold the focus beforehand.
    QTest::keyClick(control.segment("s"), Qt::Key_Space);
    EXPECT_EQ(control.selection(), "s");
    EXPECT_EQ(written.count(), 3);
}

TEST(DKSegmentedControl, OneTabStopWhoseArrowsHomeAndEndMoveTheChoice)
{
    // Qt's default tab order follows the order in which children are created, so the control must
    // be made between the two line edits.
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* control = new DKSegmentedControl("Size", sizes, "m", &window);
    auto* after = new QLineEdit(&window);
    ASSERT_TRUE(giveKeyboardFocus(window, before));
    // Tab enters on the chosen segment and leaves the control with the next press.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(control->segment("m")->hasFocus());
    QTest::keyClick(control->segment("m"), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(control->segment("m")->hasFocus());

    // Created after the tabbing above, so it counts just the writes made by the keys below.
    QSignalSpy written(control, &DKSegmentedControl::selectionWritten);
    // Each key, the choice it leaves and where the keyboard is then.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Right, "l"}, {Qt::Key_Right, "l"}, {Qt::Key_Left, "m"}, {Qt::Key_Home, "s"},
        {Qt::Key_Up, "s"},    {Qt::Key_End, "l"},   {Qt::Key_Down, "l"},
    };
    for (const auto& [key, chosen] : steps) {
        SCOPED_TRACE(chosen);
        // Sent to whichever widget has the focus, so each step also depends on the previous one
        // having moved it correctly.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(control->selection(), chosen);
        EXPECT_TRUE(control->segment(chosen)->hasFocus());
    }
    // Only moves write: an arrow against an end writes nothing.
    EXPECT_EQ(written.count(), 4);
    // The chosen segment accepts Tab and the others refuse it, which is what makes the control a
    // single tab stop; this must be updated whenever the selection moves.
    EXPECT_EQ(control->segment("l")->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(control->segment("s")->focusPolicy(), Qt::NoFocus);
}

TEST(DKSegmentedControl, OptionsThatStayKeepTheirSegment)
{
    DKSegmentedControl control("Size", sizes, "s");
    DKSegment* medium = control.segment("m");
    control.setOptions({{"m", "Mid"}, {"xl", "Huge"}});
    // Segments are matched by value, so \"m\" keeps its object although its label and position
    // both changed. Pointers to a segment stay good as long as its value remains among the
    // options.
    EXPECT_EQ(control.segment("m"), medium);
    EXPECT_EQ(medium->text(), "Mid");
    EXPECT_NE(control.segment("xl"), nullptr);
    EXPECT_EQ(control.segment("s"), nullptr);
}

TEST(DKSegmentedControl, ReadsAsAGroupOfButtonsWithTheChosenOneSelected)
{
    DKSegmentedControl control("Size", sizes, "m");
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Size");
    ASSERT_EQ(group->childCount(), 3);
    QStringList names;
    QList<bool> selected;
    for (int i = 0; i < group->childCount(); ++i) {
        QAccessibleInterface* segment = group->child(i);
        EXPECT_EQ(segment->role(), QAccessible::Button);
        names.append(segment->text(QAccessible::Name));
        selected.append(segment->state().selected);
    }
    EXPECT_EQ(names, (QStringList{"Small", "Medium", "Large"}));
    EXPECT_EQ(selected, (QList<bool>{false, true, false}));
    // The first child is \"Small\", whose value is \"s\"; pressing it through accessibility must
    // move the selection just as a click does.
    group->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(control.selection(), "s");
}
