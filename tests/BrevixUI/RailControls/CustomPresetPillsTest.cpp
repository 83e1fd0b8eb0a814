/*
 * Checks the preset pills at three levels: the layout plan, the inks for each state, and the live
 * widget driven by clicks, its menu and accessibility actions. The plan is computed from presets,
 * a font, the selected id, the hovered id and a row width, so those tests need no widget. The
 * widget tests read the positions to click from the widget's own plan and look at what reaches a
 * shared log. The widget only reports: the list and the selection stay as they are until the test
 * hands over new ones.
 */
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/PointerCensus.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets only the id and the name; the other fields of the preset keep their defaults. Ids identify
// a preset, names may repeat.
CustomPreset preset(const QString& id, const QString& name)
{
    CustomPreset p;
    p.id = id;
    p.name = name;
    return p;
}

// What the pills reported, in order: "select A", "delete B", "edit C".
struct Reports
{
    QStringList log;
    CustomPresetPills::Report as(const QString& what)
    {
        // The closure keeps a pointer to this object, so a Reports must stay in place and outlive
        // the pills that call it. The tests declare it before the pills, which are therefore
        // destroyed first.
        return [this, what](const CustomPreset& p) { log.append(what + " " + p.id); };
    }
};

// The same font goes into the plan and into the expected width, so the width check holds whatever
// font metrics the machine has.
UIFont names()
{
    return UIFont(PresetPillsPlan::nameSize, Tokens::FontWeight::medium);
}

}

TEST(PresetPillsPlan, StatesDeleteButtonAndTwoPillsOfOneName)
{
    const QList<CustomPreset> presets{preset("A", "Web"), preset("B", "Web"), preset("C", "Print")};
    // The third argument is the selected id and the fourth the hovered one. Here both name A, to
    // settle which state wins.
    const PresetPillsPlan plan = planPresetPills(presets, names(), QString("A"), QString("A"), 400);
    ASSERT_EQ(plan.pills.size(), 3);
    EXPECT_EQ(plan.pills[0].state, PresetPillState::selected); // selected beats hover
    EXPECT_EQ(plan.pills[1].state, PresetPillState::rest);
    EXPECT_EQ(plan.pills[0].name, plan.pills[1].name);
    EXPECT_NE(plan.pills[0].rect, plan.pills[1].rect);
    const QRectF pill = plan.pills[0].rect;
    // The 16 square sticks out 4 above the pill and 4 past its right side: it starts 12 before the
    // right edge, and 16 - 12 = 4.
    EXPECT_EQ(plan.pills[0].deleteButton, QRectF(pill.right() - 12, pill.top() - 4, 16, 16));
    EXPECT_FALSE(plan.pills[1].deleteButton);
    // Everything but the name adds up to 30: 8 + 4 + 6 before it, where the 4 matches the dot's
    // side, and 12 after it.
    EXPECT_DOUBLE_EQ(pill.width(), 8 + 4 + 6 + names().advance("Web") + 12);
    EXPECT_DOUBLE_EQ(pill.height(), 32);
    EXPECT_DOUBLE_EQ(pill.top(), 4); // room for the button above
    EXPECT_EQ(plan.pills[0].dot.size(), QSizeF(4, 4));

    // A selected id that is not in the list selects nothing, so A falls back to rest while the
    // hovered C gets its delete button.
    const PresetPillsPlan hovered = planPresetPills(presets, names(), QString("missing"), QString("C"), 400);
    EXPECT_EQ(hovered.pills[2].state, PresetPillState::hovered);
    EXPECT_EQ(hovered.pills[0].state, PresetPillState::rest);
    EXPECT_TRUE(hovered.pills[2].deleteButton);

    EXPECT_TRUE(planPresetPills({}, names(), std::nullopt, std::nullopt, 400).pills.isEmpty());
    // With no pills the 4 of room for the button goes too, and the row takes no height.
    EXPECT_DOUBLE_EQ(planPresetPills({}, names(), std::nullopt, std::nullopt, 400).size.height(), 0);
}

TEST(PresetPillsPlan, NamesFromFilesAreOneLineOfPlainTextCutToTheRow)
{
    const QString tricky = QString("Line one\nline two\r\nthree") + QChar::LineSeparator + "four";
    const PresetPillsPlan plan = planPresetPills({preset("A", tricky), preset("B", QString(500, u'w')),
                                                  preset("C", "<b>bold</b> & co"), preset("D", QString::fromUtf8("שלום עולם"))},
                                                 names(), std::nullopt, std::nullopt, 300);
    // Each break character becomes one space, so CR LF leaves two between "two" and "three", while
    // the line feed and the line separator leave one each.
    EXPECT_EQ(plan.pills[0].name, "Line one line two  three four");
    EXPECT_TRUE(plan.pills[1].name.endsWith(QChar(0x2026)));
    // In a row of 300 the pill may reach 296. The remaining 4 is what the delete button needs past
    // the pill's right edge; the 0.01 allows for rounding.
    EXPECT_LE(plan.pills[1].rect.right(), 296.01);
    // Markup and ampersands stay as typed: the name is neither read as rich text nor escaped.
    EXPECT_EQ(plan.pills[2].name, "<b>bold</b> & co");
    EXPECT_EQ(plan.pills[3].name, QString::fromUtf8("שלום עולם"));
}

TEST(PresetPillsPlan, InksByState)
{
    const Theme theme = BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
    const ThemedColor c(theme, true);
    const PresetPillInks selected = presetPillInks(PresetPillState::selected, c);
    EXPECT_EQ(selected.capsule, c.brand());
    EXPECT_EQ(selected.text, c.onBrand());
    // rgb() leaves the alpha out, so the dot's hue is compared here and its 0.65 strength on the
    // next line.
    EXPECT_EQ(selected.dot.rgb(), c.onBrand().rgb());
    EXPECT_NEAR(selected.dot.alphaF(), 0.65, 0.01);
    const PresetPillInks hovered = presetPillInks(PresetPillState::hovered, c);
    EXPECT_EQ(hovered.capsule, c("rowLift"));
    EXPECT_EQ(hovered.text, c("text1"));
    EXPECT_EQ(hovered.dot, c.accent());
    const PresetPillInks rest = presetPillInks(PresetPillState::rest, c);
    EXPECT_EQ(rest.capsule, c("controlRest"));
    EXPECT_EQ(rest.text, c("text2"));
}

TEST(CustomPresetPills, DeleteButtonDeletesOnceAndNeverSelects)
{
    MemoryDefaultsStore store;
    Reports reports;
    CustomPresetPills pills({preset("A", "Web"), preset("B", "Web")}, QString("A"), reports.as("select"),
                            reports.as("delete"), reports.as("edit"), store);
    pills.resize(400, pills.heightForWidth(400));
    pills.show();

    // The selected pill under the pointer shows the button too.
    pills.hoverEntered(0);
    const PresetPillFace selected = pills.plan().pills[0];
    ASSERT_TRUE(selected.deleteButton);
    EXPECT_EQ(selected.state, PresetPillState::selected);
    // The button's part that lies over the pill: still the button, not the pill.
    const QPoint onButton = (selected.deleteButton->center() + QPointF(-2, 4)).toPoint();
    // The button's centre is 4 left of the pill's right edge and 4 below its top. Moved by (-2,
    // 4), the point is 6 in and 8 down, inside both rectangles, so the click shows which of them
    // wins.
    ASSERT_TRUE(selected.rect.contains(onButton));
    QTest::mouseClick(&pills, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(reports.log, QStringList({"delete A"}));

    // The deletion was only logged, so A is still in the list and B still has index 1.
    QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.plan().pills[1].rect.center().toPoint());
    EXPECT_EQ(reports.log, QStringList({"delete A", "select B"}));

    // The census lists the visible delete button with its exemption.
    bool found = false;
    for (const PointerCensus::Control& control : PointerCensus::controls(&pills)) {
        // The control's name carries the id, which tells the two pills called "Web" apart.
        if (control.name == "delete.A") {
            found = true;
            EXPECT_EQ(control.frame.topLeft(), selected.deleteButton->topLeft());
            EXPECT_EQ(control.exemption, QString(CustomPresetPills::deleteExemption));
        }
    }
    EXPECT_TRUE(found);
}

TEST(CustomPresetPills, MenuAndAccessibilityReportAtOnceByID)
{
    MemoryDefaultsStore store;
    Reports reports;
    CustomPresetPills pills({preset("A", "Web"), preset("B", "Print & <i>press</i>")}, std::nullopt,
                            reports.as("select"), reports.as("delete"), reports.as("edit"), store);
    pills.resize(400, pills.heightForWidth(400));

    // The caller owns the menu. Declared after the pills, it is destroyed before them.
    std::unique_ptr<QMenu> menu(pills.menuFor(1));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QString("Edit\u2026"));
    EXPECT_EQ(menu->actions()[1]->text(), "Delete");
    // Triggering the actions directly runs them without opening the menu, which would wait for
    // input.
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_EQ(reports.log, QStringList({"edit B", "delete B"}));

    // Qt keeps and owns this interface, so the test must not delete it.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&pills);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 2);
    QAccessibleInterface* second = group->child(1);
    EXPECT_EQ(second->text(QAccessible::Name), "Print & <i>press</i>");
    EXPECT_FALSE(second->state().checked);
    // The action's name contains the preset's name unescaped, and doAction needs exactly the same
    // string.
    EXPECT_TRUE(second->actionInterface()->actionNames().contains("Delete Print & <i>press</i>"));
    second->actionInterface()->doAction("Delete Print & <i>press</i>");
    EXPECT_EQ(reports.log.last(), "delete B");

    // A new list: the same id keeps its place in the reports even when its position changes.
    pills.setPresets({preset("B", "Print"), preset("A", "Web")}, QString("A"));
    // The interface fetched before the change must describe the new list: A, now second, is the
    // selected one.
    EXPECT_TRUE(group->child(1)->state().checked);
    // The plan is read again because the new order and names move the pills. The first place now
    // belongs to B, and the report must follow.
    QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.plan().pills[0].rect.center().toPoint());
    EXPECT_EQ(reports.log.last(), "select B");
}
