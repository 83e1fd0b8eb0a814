/*
 * Checks which settings program is chosen for a desktop, and how a row that shows a setting as on
 * or off is planned, worded, coloured and drawn. The command tests pass in a made-up program
 * lookup, so their answers do not depend on what the machine has installed. The row tests hand a
 * store in memory to the plan or the widget, and the text scale is read from that store. Plans are
 * compared as numbers first, then the live widget is checked for its button, tip and accessible
 * name, and last it is rendered in both themes and at the doubled scale.
 */
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SystemState/SystemState.h"
#include "BrevixUI/SystemState/SystemStateRow.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include "../Snapshot/DesignKitProof.h"

using namespace DesignKitProof;

namespace {

const QString title = "Control everything without the mouse";
// Has to be long enough to take more lines at 487 wide once the text is doubled; the plan test
// below depends on it.
const QString explanation = "Tab moves between every control of a window, and Space presses the one with the ring.";

}

TEST(SystemState, KeyboardNavigationIsOnOnceTheApplicationExists)
{
    EXPECT_TRUE(SystemState::keyboardNavigationIsOn());
}

TEST(SystemState, KeyboardSettingsPreferTheSessionsDesktopThenAnyThatIsThere)
{
    const auto having = [](QStringList programs) {
        // The list is captured by copy, because the returned lookup outlives the call that made
        // it. A program that is not in the list gives an empty string.
        return [programs](const QString& name) { return programs.contains(name) ? "/usr/bin/" + name : QString(); };
    };
    using Command = SystemState::SettingsCommand;
    const QStringList all{"gnome-control-center", "systemsettings", "xfce4-keyboard-settings"};
    // With all three programs there, only the desktop's name can decide, and KDE's program is not
    // the first in the list.
    EXPECT_EQ(SystemState::keyboardSettingsCommand("KDE", having(all)),
              (Command{"/usr/bin/systemsettings", {"kcm_keyboard"}}));
    // The desktop name can be a colon-separated list, and a match on a later entry counts.
    EXPECT_EQ(SystemState::keyboardSettingsCommand("ubuntu:GNOME", having(all)),
              (Command{"/usr/bin/gnome-control-center", {"keyboard"}}));
    EXPECT_EQ(SystemState::keyboardSettingsCommand("XFCE", having(all)),
              (Command{"/usr/bin/xfce4-keyboard-settings", {}}));
    // Plasma 5 names its program differently; an unknown desktop takes the first there is.
    EXPECT_EQ(SystemState::keyboardSettingsCommand("KDE", having({"systemsettings5"})),
              (Command{"/usr/bin/systemsettings5", {"kcm_keyboard"}}));
    // No program belongs to this desktop by name, so the one that is present is taken.
    EXPECT_EQ(SystemState::keyboardSettingsCommand("sway", having({"xfce4-keyboard-settings"})),
              (Command{"/usr/bin/xfce4-keyboard-settings", {}}));
    // With nothing installed there is no command at all, even for a known desktop.
    EXPECT_FALSE(SystemState::keyboardSettingsCommand("GNOME", having({})).has_value());
}

TEST(SystemState, NotificationSettingsAreGnomesOrKdesAndNoneElsewhere)
{
    const auto having = [](QStringList programs) {
        return [programs](const QString& name) { return programs.contains(name) ? "/usr/bin/" + name : QString(); };
    };
    using Command = SystemState::SettingsCommand;
    const QStringList all{"gnome-control-center", "systemsettings", "xfce4-keyboard-settings"};
    EXPECT_EQ(SystemState::notificationSettingsCommand("KDE", having(all)),
              (Command{"/usr/bin/systemsettings", {"kcm_notifications"}}));
    // XFCE comes first but offers no notification settings, so the choice moves on to GNOME. The
    // XFCE program is in the list as well and must not be picked.
    EXPECT_EQ(SystemState::notificationSettingsCommand("XFCE:GNOME", having(all)),
              (Command{"/usr/bin/gnome-control-center", {"notifications"}}));
    EXPECT_EQ(SystemState::notificationSettingsCommand("KDE", having({"systemsettings5"})),
              (Command{"/usr/bin/systemsettings5", {"kcm_notifications"}}));
    // The keyboard program of a desktop is no way to its notifications.
    EXPECT_FALSE(SystemState::notificationSettingsCommand("XFCE", having({"xfce4-keyboard-settings"})).has_value());
}

TEST(SystemStateRowPlan, TextSizesFollowTheTextScale)
{
    MemoryDefaultsStore store;
    // The store is still empty here, so this plan has the unscaled sizes. It is kept as a value
    // and compared with the doubled plan below.
    const SystemStateRowPlan normal = planSystemStateRow(store, title, explanation, true, QSizeF(160, 30), 487);
    EXPECT_EQ(normal.title.font.pixelSize(), 15);
    EXPECT_EQ(normal.explanation.font.pixelSize(), 13);
    EXPECT_EQ(normal.wordFont.pixelSize(), 13);
    EXPECT_EQ(normal.wordFont.loadedFont().weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(normal.titleTopLeft.y(), 12);
    // The column adds up from the top: a margin of 12, the title's own height, then a gap of 2.
    EXPECT_DOUBLE_EQ(normal.explanationTopLeft.y(), 12 + normal.title.height + 2);
    // A margin of 16 at the right puts the button's edge at 471.
    EXPECT_DOUBLE_EQ(normal.button.right(), 487 - 16);
    EXPECT_DOUBLE_EQ(normal.size.height(), normal.button.bottom() + 12);

    // The scale is a percentage: 200 turns the title's 15 pixels into 30 and the other texts' 13
    // into 26. It is set before the second plan, which has to pick it up.
    store.setValue(TextScale::key, 200.0);
    const SystemStateRowPlan doubled = planSystemStateRow(store, title, explanation, false, QSizeF(160, 30), 487);
    EXPECT_EQ(doubled.title.font.pixelSize(), 30);
    EXPECT_EQ(doubled.explanation.font.pixelSize(), 26);
    EXPECT_EQ(doubled.wordFont.pixelSize(), 26);
    EXPECT_EQ(doubled.word, "Off");
    // A long explanation wraps and the row grows.
    EXPECT_GT(doubled.explanation.lines.size(), normal.explanation.lines.size());
    EXPECT_GT(doubled.size.height(), normal.size.height());
}

TEST(SystemStateRowPlan, WordColourAndLabel)
{
    const ThemedColor dark(Theme::defaultTheme(), true);
    const ThemedColor light(Theme::defaultTheme(), false);
    // The word for "on" has a different green in each theme, while "off" takes the theme's
    // secondary text colour.
    EXPECT_EQ(systemStateWordColor(true, dark), QColor(52, 199, 89));
    EXPECT_EQ(systemStateWordColor(true, light), QColor(19, 122, 62));
    EXPECT_EQ(systemStateWordColor(false, light), light("text2"));
    EXPECT_EQ(systemStateLabel("Keys", true), "Keys: on");
    EXPECT_EQ(systemStateLabel("Keys", false), "Keys: off");
}

TEST(SystemStateRow, WithoutAnActionTheButtonIsDisabledAndTheRowIsOneLabelledElement)
{
    MemoryDefaultsStore store;
    // Declared before the row, whose action holds a reference to it, so it outlives the row.
    int opened = 0;
    SystemStateRow row(title, explanation, false, [&opened] { ++opened; }, store);
    // The text wraps, so the height follows from the width and has to be asked for at the same
    // 487.
    row.resize(487, row.heightForWidth(487));
    // Clicking a disabled button does nothing in Qt, so the count below means something only if
    // the button is enabled.
    ASSERT_TRUE(row.button()->isEnabled());
    EXPECT_EQ(row.button()->text(), "Open system settings");
    row.button()->click();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(Tip::of(row.button()), nullptr);
    EXPECT_EQ(Tip::of(row.button())->content().exemption, SystemStateRow::buttonExemption());

    // Qt owns this interface, so it is not deleted here. The same one is asked again after the
    // state changes, which shows that the name follows the row and is not fixed when the interface
    // is made.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), title + ": off");
    row.setOn(true);
    EXPECT_EQ(accessible->text(QAccessible::Name), title + ": on");

    // An empty action leaves the button nothing to do. The state is on here, so the disabled
    // button comes from the missing action and not from the setting being off.
    SystemStateRow dead(title, explanation, true, {}, store);
    EXPECT_FALSE(dead.button()->isEnabled());
}

TEST(SystemStateRowProof, RowsOnAndOffAtTwiceTheTextScale)
{
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        for (bool on : {true, false}) {
            SystemStateRow row(title, explanation, on, [] {}, store);
            // Each pass has its own name, such as "system-state-row-on-dark", so the four pictures
            // do not overwrite one another.
            const QImage image = proof(row, dark, 487,
                                       QString("system-state-row-%1-%2").arg(on ? "on" : "off", dark ? "dark" : "light"));
            ASSERT_FALSE(image.isNull());
            const SystemStateRowPlan plan = row.plan();
            // The well, inside the corner and above the title.
            const QPoint well = pixel(QPointF(20, 6));
            EXPECT_TRUE(near(image.pixelColor(well), Theme::defaultTheme().color("well", dark)));
            EXPECT_EQ(plan.word, on ? "On" : "Off");
        }
    }
    // Set only after the loop, so that the four pictures above keep the normal text size.
    store.setValue(TextScale::key, 200.0);
    SystemStateRow large(title, explanation, false, [] {}, store);
    EXPECT_FALSE(proof(large, true, 487, "system-state-row-200").isNull());
    EXPECT_EQ(large.plan().title.font.pixelSize(), 30);
}
