/*
 * Fills the Automatic and Notifications panes over an in-memory defaults store and reads them back
 * through their groups, rows and controls. A test changes either a control or the store and then
 * checks the other side, so both directions of the binding are covered: a pick reaches the store,
 * and a value written elsewhere reaches the control. The helpers find a group by object name and a
 * control by its row's label. The reader of the notification permission is shared by the whole
 * process, so the tests that replace it put the previous one back before they end. The last test
 * renders the proof scenes over one store and checks what they leave behind.
 */
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsParts/PrefsText.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/Panes/AutomaticPane.h"
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/Clipboard/ClipboardRun.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Looks the group up by object name through the pane's whole tree. The result is null when there
// is no such group, and the callers that dereference it at once count on the name being right.
PrefsGroup* group(const PrefsPane& pane, const QString& name)
{
    return pane.findChild<PrefsGroup*>(name);
}

// The rows and notes of a group that would show, as their labels and texts.
QStringList shown(const PrefsGroup& group)
{
    QStringList words;
    for (QWidget* child : group.content()) {
        // isHidden asks whether the widget itself was hidden. isVisible would be false for each
        // row here, because the fixture's pane is never put on screen.
        if (child->isHidden())
            continue;
        if (auto* row = qobject_cast<PrefsRow*>(child))
            words.append(row->label());
        else if (auto* note = qobject_cast<PrefsNote*>(child))
            words.append(note->text());
    }
    return words;
}

// The first row with the label decides, whether it is hidden or not, so a picker can be read while
// its switch keeps it out of sight. The result is null both when no row has the label and when the
// row's control is of another type.
template<typename Control>
Control* control(const PrefsGroup& group, const QString& label)
{
    for (QWidget* child : group.content())
        if (auto* row = qobject_cast<PrefsRow*>(child); row && row->label() == label)
            return qobject_cast<Control*>(row->control());
    return nullptr;
}

QString shownTitle(const SettingsMenu& menu)
{
    // An index of -1 means that nothing is selected, and it reads as an empty title.
    return menu.currentIndex() < 0 ? QString() : menu.currentText();
}

// A window for the bindings and the pane filled over it.
struct AutomaticFixture
{
    // The body runs once the store, window and pane below are built, so fill gets finished
    // objects.
    explicit AutomaticFixture(bool focusOnly = false) { AutomaticPane::fill(window, pane, focusOnly); }
    PrefsGroup& clipboard() const { return *group(pane, "settings.watch.clipboard"); }
    PrefsGroup& appears() const { return *group(pane, "settings.watch.whenAFileAppears"); }

    // Declared before the window and the pane, which are both given it: members are built in this
    // order and destroyed in reverse, so the store outlives them.
    MemoryDefaultsStore store;
    SettingsWindow window{store, {}, nullptr};
    PrefsPane pane{"Automatic", store};
};

}

TEST(AutomaticPane, TheChoiceListsInTheirOrder)
{
    QStringList titles;
    QVariantList values;
    for (const SettingsMenuChoice& choice : AutomaticPane::floorChoices()) {
        titles.append(choice.title);
        values.append(choice.value);
    }
    // The order is not by size, and other tests pick by position: index 0 is "1 MB" and index 3 is
    // "Any size".
    EXPECT_EQ(titles, (QStringList{"1 MB", "500 KB", "2 MB", "Any size"}));
    // The sizes are decimal, 1 MB being 1000000 bytes, and "Any size" is a floor of 0.
    EXPECT_EQ(values, (QVariantList{1000000LL, 500000LL, 2000000LL, 0LL}));

    const QList<SettingsMenuChoice> afterwards = AutomaticPane::afterwardsChoices();
    EXPECT_EQ(afterwards, (QList<SettingsMenuChoice>{{"Leave the original in place", "leaveInPlace"},
                                                     {"Move it to a “Done” folder", "moveToDone"}}));

    const QList<Preset> presets = ClipboardRun::presets();
    const QList<SettingsMenuChoice> choices = AutomaticPane::presetChoices();
    // Stops the test on a difference in length, since the loop below uses the presets' indexes on
    // the choices.
    ASSERT_EQ(choices.size(), presets.size());
    for (int i = 0; i < presets.size(); ++i)
        EXPECT_EQ(choices[i], (SettingsMenuChoice{presets[i].menuTitle(), presets[i].id}));
}

TEST(AutomaticPane, AStoredValueSelectsOnlyTheChoiceOfItsKind)
{
    const QList<SettingsMenuChoice> floors = AutomaticPane::floorChoices();
    const QList<SettingsMenuChoice> afterwards = AutomaticPane::afterwardsChoices();
    struct Case { QList<SettingsMenuChoice> choices; QVariant value; int index; };
    // The index is the position in the list, or -1 for no match. 500000 is the second floor and
    // gives 1. Zero is a real choice at 3, so the empty QVariant further down must not pass for a
    // zero, and the text "500000" must not be converted to the number. Texts match by exact case.
    const QList<Case> cases{
        {floors, 500000LL, 1},
        {floors, 0LL, 3},
        {floors, 3000000LL, -1},
        {floors, -1LL, -1},
        {floors, "500000", -1},  // a text is no byte count
        {floors, QVariant(), -1},
        {afterwards, "moveToDone", 1},
        {afterwards, "MoveToDone", -1},
        {afterwards, 1LL, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsMenuIndex(c.choices, c.value), c.index) << c.value.toString().toStdString();
}

TEST(AutomaticPane, AnEmptyStoreShowsTheDefaultsAndTheSwitchAlone)
{
    AutomaticFixture f;
    EXPECT_EQ(f.pane.content(), (QList<QWidget*>{&f.clipboard(), group(f.pane, "settings.watch.folders"), &f.appears()}));
    // The pickers and the disk note exist already but are hidden while the switch is off, so one
    // label is left.
    EXPECT_EQ(shown(f.clipboard()), QStringList{"Compress images I copy"});
    EXPECT_FALSE(f.clipboard().isDivided());
    EXPECT_TRUE(f.appears().isDivided());
    EXPECT_TRUE(group(f.pane, "settings.watch.folders")->isDivided());
    EXPECT_FALSE(control<SettingsSwitch>(f.clipboard(), "Compress images I copy")->isOn());
    // Read from a hidden row: the picker holds its default before the switch has ever been on.
    EXPECT_EQ(control<SettingsMenu>(f.clipboard(), "Preset")->currentData(), QVariant("web"));
    EXPECT_EQ(shownTitle(*control<SettingsMenu>(f.clipboard(), "Only when it’s over")), "1 MB");
    EXPECT_TRUE(control<SettingsSwitch>(f.appears(), "Wait until it stops changing")->isOn());
    EXPECT_EQ(shownTitle(*control<SettingsMenu>(f.appears(), "Afterwards")), "Leave the original in place");
    EXPECT_TRUE(control<SettingsSwitch>(f.appears(), "Tell me when it runs")->isOn());
    // Showing wrote nothing.
    EXPECT_TRUE(f.store.storedKeys().isEmpty());
    // The pickers are named by their rows for assistive technology.
    EXPECT_EQ(control<SettingsMenu>(f.clipboard(), "Only when it’s over")->accessibleName(), "Only when it’s over");
}

TEST(AutomaticPane, TheSwitchShowsAndHidesThePickersAtOnceAndTheirValuesStay)
{
    // The second round fills the pane with focusOnly set, which adds the access message after the
    // disk note and leaves the rest alike.
    for (bool focusOnly : {false, true}) {
        AutomaticFixture f(focusOnly);
        const QString disk = QString::fromUtf8(AutomaticPane::diskNote);
        // No event loop runs between this click and the checks, so the store and the rows have to
        // change within the click itself.
        control<SettingsSwitch>(f.clipboard(), "Compress images I copy")->click();
        EXPECT_EQ(f.store.value(DefaultsKeys::clipboardWatching), QVariant(true));
        QStringList expected{"Compress images I copy", "Preset", "Only when it’s over", disk};
        if (focusOnly)
            expected.append(ClipboardCenter::accessDeniedMessage());
        EXPECT_EQ(shown(f.clipboard()), expected);

        // This pointer is used again after the switch has gone off and on, so the picker has to be
        // hidden and shown, not made anew.
        SettingsMenu* floor = control<SettingsMenu>(f.clipboard(), "Only when it’s over");
        // Emitting the signal stands for the user picking entry 3, "Any size", whose value is 0.
        floor->activated(3);
        EXPECT_EQ(f.store.value(DefaultsKeys::clipboardFloorBytes), QVariant(0LL));
        // QVariant compares numbers across their types, so the line above would also accept an int
        // or a double; the stored type needs a check of its own.
        EXPECT_EQ(f.store.value(DefaultsKeys::clipboardFloorBytes).typeId(), QMetaType::LongLong);

        f.store.setBool(DefaultsKeys::clipboardWatching, false); // from the tray, say
        EXPECT_EQ(shown(f.clipboard()), QStringList{"Compress images I copy"});
        f.store.setBool(DefaultsKeys::clipboardWatching, true);
        // The pick survived the time its row was hidden: floor 0 is still stored and still selects
        // entry 3.
        EXPECT_EQ(shownTitle(*floor), "Any size");
    }
}

TEST(AutomaticPane, ValuesOutsideTheListsSelectNothingAndStayStored)
{
    AutomaticFixture f;
    SettingsMenu* preset = control<SettingsMenu>(f.clipboard(), "Preset");
    SettingsMenu* floor = control<SettingsMenu>(f.clipboard(), "Only when it’s over");
    SettingsMenu* afterwards = control<SettingsMenu>(f.appears(), "Afterwards");
    f.store.setString(DefaultsKeys::clipboardPresetID, "removed-preset");
    f.store.setInteger(DefaultsKeys::clipboardFloorBytes, 3000000);
    EXPECT_EQ(preset->currentIndex(), -1);
    EXPECT_EQ(floor->currentIndex(), -1);
    f.store.setInteger(DefaultsKeys::clipboardFloorBytes, -1);
    EXPECT_EQ(floor->currentIndex(), -1);
    // The preferences file keeps whole numbers as doubles.
    f.store.setDouble(DefaultsKeys::clipboardFloorBytes, 2000000.0);
    // The double 2000000.0 finds the choice that holds the whole number 2000000, while 3000000 and
    // -1 above found none.
    EXPECT_EQ(shownTitle(*floor), "2 MB");
    // As a new folder would read it: anything but "moveToDone" leaves the original in place.
    f.store.setString(DefaultsKeys::watchAfterwards, "shred");
    // Preset and floor select nothing for an unknown value, but this picker falls back to its
    // first entry. A plain lookup would give -1, as the "MoveToDone" case of settingsMenuIndex
    // shows.
    EXPECT_EQ(shownTitle(*afterwards), "Leave the original in place");
    EXPECT_EQ(f.store.value(DefaultsKeys::clipboardPresetID), QVariant("removed-preset"));
    EXPECT_EQ(f.store.value(DefaultsKeys::watchAfterwards), QVariant("shred"));
}

TEST(AutomaticPane, ChangingAfterwardsWritesOnlyItsKey)
{
    AutomaticFixture f;
    // A watched folder carries its own copies of the two settings changed below. They hold the
    // opposite values afterwards, so a pane that also rewrote existing folders would be caught.
    const QVariantList folders{QVariantMap{{"afterwards", "leaveInPlace"}, {"waitUntilStable", true}}};
    f.store.setArray(DefaultsKeys::watchFolders, folders);
    control<SettingsMenu>(f.appears(), "Afterwards")->activated(1);
    control<SettingsSwitch>(f.appears(), "Wait until it stops changing")->click();
    EXPECT_EQ(f.store.value(DefaultsKeys::watchAfterwards), QVariant("moveToDone"));
    EXPECT_EQ(f.store.value(DefaultsKeys::watchWaitUntilStable), QVariant(false));
    EXPECT_EQ(f.store.value(DefaultsKeys::watchFolders), QVariant(folders));
    // Sorted so that the comparison does not depend on the order in which the store lists its
    // keys. The exact list also shows that no further key was written.
    QStringList keys = f.store.storedKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"watchAfterwards", "watchFolders", "watchWaitUntilStable"}));
}

TEST(NotificationsPane, OnlyADeniedPermissionShowsTheBlockedGroupFirst)
{
    using namespace NotificationAuthorization;
    for (int status : {notDetermined, denied, authorized}) {
        MemoryDefaultsStore store;
        SettingsWindow window(store, {}, nullptr);
        PrefsPane pane("Notifications", store);
        // Counts the calls of the callback given to fill, which the button of the blocked group is
        // expected to make once per click.
        int opened = 0;
        NotificationsPane::fill(window, pane, status, [&opened] { ++opened; });
        QStringList titles;
        for (QWidget* child : pane.content())
            titles.append(static_cast<PrefsGroup*>(child)->title());
        // A permission not yet asked for counts like a granted one: neither shows the blocked
        // group.
        if (status != denied) {
            EXPECT_EQ(titles, (QStringList{"Tell me when", "How"}));
            continue;
        }
        EXPECT_EQ(titles, (QStringList{"This desktop can’t show these", "Tell me when", "How"}));
        auto* blocked = static_cast<PrefsGroup*>(pane.content().first());
        EXPECT_FALSE(blocked->isDivided());
        auto* button = control<QAbstractButton>(*blocked, "No notification service is running");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Open system settings…");
        button->click();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(store.storedKeys().isEmpty());
    }
}

TEST(NotificationsPane, WithoutDesktopSettingsTheBlockedRowHasNoButton)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    PrefsPane pane("Notifications", store);
    // The empty function in last place means there are no system settings to open. The row keeps
    // its label and gets no control, so there is no button that would do nothing.
    NotificationsPane::fill(window, pane, NotificationAuthorization::denied, {});
    auto* blocked = static_cast<PrefsGroup*>(pane.content().first());
    EXPECT_EQ(shown(*blocked), QStringList{"No notification service is running"});
    EXPECT_EQ(static_cast<PrefsRow*>(blocked->content().first())->control(), nullptr);
}

TEST(NotificationsPane, TheSwitchesAreIndependentAndShowTheNotifiersDefaults)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    PrefsPane pane("Notifications", store);
    NotificationsPane::fill(window, pane, NotificationAuthorization::authorized, {});
    PrefsGroup& when = *group(pane, "settings.notifications.when");
    PrefsGroup& how = *group(pane, "settings.notifications.how");
    EXPECT_TRUE(how.isDivided());
    auto* finished = control<SettingsSwitch>(when, "A long batch finishes");
    auto* away = control<SettingsSwitch>(how, "Only when I’m in another app");
    auto* sound = control<SettingsSwitch>(how, "Play a sound");
    // Nothing is stored, so these are the defaults: on, on and off. Sound is the one that starts
    // off.
    EXPECT_EQ((QList<bool>{finished->isOn(), away->isOn(), sound->isOn()}), (QList<bool>{true, true, false}));
    finished->click();
    EXPECT_EQ(store.value(DefaultsKeys::notifyWhenFinished), QVariant(false));
    // The click stored one key. The defaults of the other two were not written along with it, and
    // the checks below show that their switches did not move.
    EXPECT_EQ(store.storedKeys(), QStringList{"notifyWhenFinished"});
    EXPECT_TRUE(away->isOn());
    EXPECT_FALSE(sound->isOn());
}

TEST(NotificationsPane, TheReaderIsReadEachTimeThePaneIsBuiltAndHandsBackThePreviousOne)
{
    // Without a reader the answer is notDetermined. This holds only if no earlier test in the
    // process left a reader installed.
    EXPECT_EQ(NotificationsPane::authorization(), NotificationAuthorization::notDetermined);
    int status = NotificationAuthorization::denied;
    const NotificationsPane::AuthorizationReader before =
        NotificationsPane::setAuthorizationReader([&status] { return status; });
    EXPECT_FALSE(before);
    MemoryDefaultsStore store;
    // Makes each window below open on the Notifications pane, so shownPane is the one under test.
    store.setString(DefaultsKeys::settingsPane, "notifications");
    {
        // The window goes away at the end of the block, so the next one has to build its pane
        // again and ask the reader again.
        SettingsWindow window(store, {}, nullptr);
        EXPECT_NE(window.shownPane()->findChild<PrefsGroup*>("settings.notifications.blocked"), nullptr);
    }
    // The reader captured status by reference, so it answers with the new value without being
    // installed again.
    status = NotificationAuthorization::authorized;
    {
        SettingsWindow window(store, {}, nullptr);
        EXPECT_EQ(window.shownPane()->findChild<PrefsGroup*>("settings.notifications.blocked"), nullptr);
    }
    // Handing back the empty reader returns the lambda installed above, hence true. This has to
    // happen before the test ends, because the lambda refers to a local variable.
    EXPECT_TRUE(NotificationsPane::setAuthorizationReader(before));
    EXPECT_EQ(NotificationsPane::authorization(), NotificationAuthorization::notDetermined);
}

TEST(AutomaticNotificationsProof, TheFourScenesRenderAndUndoWhatTheySet)
{
    int status = NotificationAuthorization::authorized;
    // Granted is the value each scene must leave behind; it is compared after every run below. The
    // reader refers to the local status, so it is replaced again at the end.
    const auto before = NotificationsPane::setAuthorizationReader([&status] { return status; });
    QList<Snapshotter::Scene> scenes;
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::settingsWindow))
        if (QStringList{"prefs-notifications", "prefs-watch", "prefs-notifications-blocked", "prefs-watch-clipboard"}
                .contains(scene.name))
            scenes.append(scene);
    // A scene that was renamed or dropped would otherwise just be missing from the loop, and the
    // test would pass without it.
    ASSERT_EQ(scenes.size(), 4);
    MemoryDefaultsStore store;
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::SceneContext context{store, TESSARY_PROOF_FOLDER};
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    for (const Snapshotter::Scene& scene : scenes) {
        EXPECT_TRUE(Snapshotter::runScene(scene, context, out, err)) << errText.toStdString();
        const QImage image(QDir(TESSARY_PROOF_FOLDER).filePath(scene.name + ".png"));
        // Twice the window's 760 x 580 in each direction.
        EXPECT_EQ(image.size(), QSize(1520, 1160)) << scene.name.toStdString();
        // A scene may swap the reader while it renders, but has to put this one back, or the next
        // scene would show another permission.
        EXPECT_EQ(NotificationsPane::authorization(), NotificationAuthorization::authorized) << scene.name.toStdString();
    }
    // The scenes share one store, so a watching switch left on by one of them would change what
    // the others show.
    EXPECT_FALSE(store.hasStoredValue(DefaultsKeys::clipboardWatching));
    NotificationsPane::setAuthorizationReader(before);
}
