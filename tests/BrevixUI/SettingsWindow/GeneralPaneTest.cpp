/*
 * Checks the General pane of Settings in three steps: the plan's plain lists of options, sections
 * and menu entries, then a real SettingsWindow over an in-memory store, then scenes rendered to
 * PNG files. The window tests find controls by object name, drive them or change the store, and
 * compare what the control shows with what the store holds, so both directions between them are
 * covered. Stored values must be set before the window is built when a test is about how it opens.
 * Each test makes its own store, but the Haptics performer is shared by the whole process and has
 * to be cleared by the test that sets it.
 */
#include "BrevixUI/DropMotionScene/DropMotionPicker.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/SettingsParts/AccentSwatches.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPane.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPanePlan.h"
#include "BrevixUI/SettingsWindow/SettingsPaneList.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/SystemState/SystemStateRow.h"
#include "OrrinUpdates/AppUpdater.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

#include <QMenu>
#include <QTest>

#include <cstdio>

#include <gtest/gtest.h>

using namespace GeneralPanePlan;

namespace {

// Only id and name are filled in, since the id is what gets stored and the name is what gets
// shown; the other fields keep their defaults.
CustomPreset saved(const QString& id, const QString& name)
{
    CustomPreset preset;
    preset.id = id;
    preset.name = name;
    return preset;
}

// A key that no test has set reads as its registered default instead of empty, which is why the
// accent below reads "blue" before anything is written.
struct FreshStore : MemoryDefaultsStore
{
    FreshStore() { registerDefaults(DefaultsKeys::registeredDefaults()); }
};

// Searches all descendants, not just direct children, and gives null unless both the name and the
// type match. The object names are therefore a contract between the pane and these tests.
template <typename T>
T* child(const QWidget& root, const char* name)
{
    return root.findChild<T*>(QString::fromLatin1(name));
}

// Reads the titles from the built pane in content order and skips widgets that are not groups.
// GeneralPanePlan::groupTitles takes two flags instead, so its calls are written with the
// namespace.
QStringList groupTitles(const PrefsPane& pane)
{
    QStringList titles;
    for (QWidget* content : pane.content())
        if (auto* group = qobject_cast<PrefsGroup*>(content))
            titles << group->title();
    return titles;
}

// Separators become "---" so that positions in the list stay equal to positions in the menu. Texts
// are the raw action texts, with an ampersand still doubled.
QStringList menuTexts(const RailPopUpButton& button)
{
    QStringList texts;
    for (QAction* action : button.menu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Picks the first item whose raw action text matches, so a name with an ampersand has to be passed
// with it doubled. A missing item records a failure but lets the test go on.
void choose(const RailPopUpButton& button, const QString& text)
{
    for (QAction* action : button.menu()->actions())
        if (action->text() == text) {
            action->trigger();
            QCoreApplication::processEvents(); // the button follows on the next turn
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}

// Keeps the setting in memory and announces changes through the signal inherited from AppUpdater,
// so a switch bound to it can be tested in both directions without any real update check.
class FakeUpdater : public AppUpdater {
public:
    bool automaticallyChecksForUpdates() const override { return m_on; }
    void setAutomaticallyChecksForUpdates(bool on) override
    {
        // Setting the same value again emits nothing, so a switch that answers the signal by
        // setting the value it was just told cannot start a loop.
        if (on == m_on)
            return;
        // Stored before the signal goes out, so a listener that asks the getter already sees the
        // new value.
        m_on = on;
        emit automaticallyChecksForUpdatesChanged(on);
    }
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override {}

private:
    bool m_on = true;
};

}

TEST(GeneralPanePlan, OptionLists)
{
    // Each option is flattened to "value=label", so one comparison covers the order, the stored
    // value and the shown text together.
    QStringList themes, sizes, counts;
    for (const auto& option : themeOptions())
        themes << option.value + "=" + option.label;
    for (const auto& option : textSizeOptions())
        sizes << QString::number(option.value) + "=" + option.label;
    for (const auto& option : imagesAtOnceOptions())
        counts << QString::number(option.value) + "=" + option.label;
    EXPECT_EQ(themes, QStringList({"system=System", "light=Light", "dark=Dark"}));
    EXPECT_EQ(themeOptions()[0].tip, QString::fromUtf8("Follows the computer\u2019s own Light or Dark setting"));
    EXPECT_EQ(sizes, QStringList({"100=100%", "125=125%", "150=150%", "175=175%", "200=200%"}));
    // Automatic is stored as 0; for the other options the stored number and the label are the
    // same.
    EXPECT_EQ(counts, QStringList({"0=Automatic", "1=1", "2=2", "4=4", "8=8"}));
    // With both flags off there are four groups. With both on, Trackpad goes in after Keyboard and
    // Updates goes last, while the other four keep their order.
    EXPECT_EQ(GeneralPanePlan::groupTitles(false, false),
              QStringList({"Appearance", "Keyboard", "On drop", "Performance"}));
    EXPECT_EQ(GeneralPanePlan::groupTitles(true, true),
              QStringList({"Appearance", "Keyboard", "Trackpad", "On drop", "Performance", "Updates"}));
}

TEST(GeneralPanePlan, OnDropSectionsAndMenu)
{
    // With no saved presets there is one section without a heading: the built-in presets in their
    // own order, then one extra row for the last used settings, hence the + 1.
    const QList<OnDropSection> none = onDropSections({});
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(none[0].heading);
    EXPECT_EQ(none[0].rows.size(), Preset::builtIn().size() + 1);
    EXPECT_EQ(none[0].rows.first().text(), QString::fromUtf8("Web \u00b7 JPEG 75, max 2560 px"));
    EXPECT_EQ(none[0].rows.first().id(), "web");
    EXPECT_EQ(none[0].rows.last().text(), "Last used");
    EXPECT_EQ(none[0].rows.last().id(), "last");
    EXPECT_EQ(onDropTitle(none, "email"), "Email under 1 MB"); // no detail: no " · "

    // Saved presets come first, under their own heading, and push the built-in ones into a second
    // section. The line break in the second name must come out as a space, to keep the menu row on
    // one line.
    const QList<OnDropSection> some =
        onDropSections({saved("A1", "Tovin & Alsek"), saved("B2", "Two\nlines")});
    ASSERT_EQ(some.size(), 2);
    EXPECT_EQ(some[0].heading, "Your presets");
    EXPECT_EQ(some[0].id(), "Your presets");
    EXPECT_EQ(some[0].rows[0].id(), "A1");
    EXPECT_EQ(some[0].rows[0].text(), "Tovin & Alsek");
    EXPECT_EQ(some[0].rows[1].text(), "Two lines");
    EXPECT_EQ(some[1].rows.last().id(), "last");

    // Two saved presets give heading at 0, items at 1 and 2, and the separator at 3. The ampersand
    // is still single here; it is doubled only in the text of the menu action.
    const QList<PresetMenuEntry> menu = onDropMenu(some);
    EXPECT_EQ(menu[0], PresetMenuEntry::heading("Your presets"));
    EXPECT_EQ(menu[1], PresetMenuEntry::item("Tovin & Alsek", QStringLiteral("A1")));
    EXPECT_EQ(menu[3], PresetMenuEntry::separator());
    EXPECT_EQ(menu.last(), PresetMenuEntry::item("Last used", QStringLiteral("last")));
    // An id that no section holds gives no title at all, not a fallback; the pop-up then shows an
    // empty title.
    EXPECT_FALSE(onDropTitle(some, "deleted-id"));
}

TEST(GeneralPane, FreshStoreShowsTheDefaults)
{
    FreshStore store;
    SettingsWindow window(store, {}, nullptr);
    window.show();
    PrefsPane* pane = window.shownPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(groupTitles(*pane), QStringList({"Appearance", "Keyboard", "On drop", "Performance"}));

    // Index 2 is Dark in themeOptions(), and index 0 below is 100% in textSizeOptions().
    EXPECT_EQ(child<RailSegmentedView>(*pane, "settings.general.theme")->selectedIndex(), 2);
    EXPECT_EQ(child<RailSegmentedView>(*pane, "settings.general.textSize")->selectedIndex(), 0);
    auto* swatches = child<AccentSwatches>(*pane, "settings.general.accent");
    EXPECT_FALSE(swatches->isEnabled());
    EXPECT_EQ(child<RailPopUpButton>(*pane, "settings.general.imagesAtOnce")->title(), "Automatic");
    auto* preset = child<RailPopUpButton>(*pane, "settings.general.preset");
    EXPECT_EQ(preset->title(), QString::fromUtf8("Web \u00b7 JPEG 75, max 2560 px"));
    // Whole at 100 %: wider than the 186 control column, it reaches into the label's.
    EXPECT_EQ(preset->width(), preset->sizeHint().width());
    EXPECT_GT(preset->width(), 186);
    // Controls end at the row's right edge, 487, so the 186 column starts at 301. A wider control
    // keeps that right edge and grows to the left.
    EXPECT_EQ(preset->x() + preset->width(), 487);
    EXPECT_EQ(preset->shownTitle(), preset->title());
    // A short title such as Automatic does not shrink the button: it still fills the control
    // column.
    EXPECT_EQ(child<RailPopUpButton>(*pane, "settings.general.imagesAtOnce")->width(), 186);
    EXPECT_TRUE(child<DropMotionPicker>(*pane, "settings.general.dropMotion"));
    // The indexes below rely on findChildren returning the switches in pane order. No updater was
    // passed to the window, so there is no updates switch to count.
    QList<SettingsSwitch*> switches = pane->findChildren<SettingsSwitch*>();
    ASSERT_EQ(switches.size(), 2); // the system accent, the tooltips
    EXPECT_TRUE(switches[0]->isOn());
    EXPECT_TRUE(switches[1]->isOn());

    auto* keyboard = child<SystemStateRow>(*pane, "settings.general.keyboardRow");
    EXPECT_EQ(keyboard->width(), 487);
    EXPECT_TRUE(keyboard->isOn());
}

TEST(GeneralPane, AccentSwatchesFollowTheSystemAccentSwitch)
{
    FreshStore store;
    SettingsWindow window(store, {}, nullptr);
    window.show();
    auto* swatches = child<AccentSwatches>(window, "settings.general.accent");
    // Choices count from 0, so 4 is the fifth swatch. The same point is clicked before and after
    // the switch changes, so only the enabled state can explain the different result.
    const QRect fifth = swatches->choiceRect(4);
    QTest::mouseClick(swatches, Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(store.stringValue(DefaultsKeys::accent), "blue"); // inert while the system accent is used

    // Written to the store, not clicked on the switch: the pane has to follow the store by itself,
    // and at once, as no events are processed before the checks.
    store.setBool(DefaultsKeys::useSystemAccent, false);
    EXPECT_TRUE(swatches->isEnabled());
    // Index 0 is blue, the default that is still in force because the first click wrote nothing.
    EXPECT_EQ(swatches->selectedIndex(), 0);
    QTest::mouseClick(swatches, Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(store.stringValue(DefaultsKeys::accent), "green");
}

TEST(GeneralPane, ChoicesWriteTheirKeys)
{
    FreshStore store;
    SettingsWindow window(store, {saved("A1", "Tovin & Alsek")}, nullptr);
    window.show();
    auto* theme = child<RailSegmentedView>(window, "settings.general.theme");
    theme->pressChoice(1);
    EXPECT_EQ(store.stringValue(DefaultsKeys::appearance), "light");
    // This pointer is used through every text size change below, so the pane has to restyle its
    // controls in place; building new ones would leave it dangling.
    auto* textSize = child<RailSegmentedView>(window, "settings.general.textSize");
    std::printf("Text size segments: %d wide at 100 %%\n", textSize->width());
    textSize->pressChoice(1);
    EXPECT_DOUBLE_EQ(store.doubleValue(DefaultsKeys::textScalePercent), 125);
    // The whole window follows at once: a row's 15 px label is now 18.75 px.
    PrefsRow* row = window.shownPane()->findChildren<PrefsRow*>().first();
    EXPECT_DOUBLE_EQ(row->plan().labelFont.pixelSize(), 18.75);
    // Lets posted events, such as layout requests, run before the geometry is read.
    QCoreApplication::processEvents();
    // Wider than the 186 control column: it trails there and reaches into the label column.
    EXPECT_EQ(textSize->width(), textSize->sizeHint().width());
    EXPECT_GT(textSize->width(), 186);
    EXPECT_EQ(textSize->x() + textSize->width(), 487);
    std::printf("Text size segments: %d wide at 125 %%\n", textSize->width());
    // Index 4 is 200%, the largest size. The row stays 487 wide while its text doubles, and the
    // segments must still get their full ideal width.
    textSize->pressChoice(4);
    EXPECT_EQ(textSize->width(), textSize->sizeHint().width());
    EXPECT_EQ(textSize->x() + textSize->width(), 487);
    std::printf("Text size segments: %d wide at 200 %% (ideal %d)\n", textSize->width(), textSize->sizeHint().width());
    textSize->pressChoice(0);

    auto* count = child<RailPopUpButton>(window, "settings.general.imagesAtOnce");
    EXPECT_EQ(menuTexts(*count), QStringList({"Automatic", "1", "2", "4", "8"}));
    choose(*count, "4");
    EXPECT_EQ(store.integerValue(DefaultsKeys::imagesAtOnce), 4);
    EXPECT_EQ(count->title(), "4");

    auto* preset = child<RailPopUpButton>(window, "settings.general.preset");
    const QStringList texts = menuTexts(*preset);
    EXPECT_EQ(texts.first(), "Your presets");
    // The heading is an ordinary action in the menu, disabled so that it cannot be chosen as a
    // preset.
    EXPECT_FALSE(preset->menu()->actions().first()->isEnabled());
    EXPECT_EQ(texts[1], "Tovin && Alsek"); // shown as typed
    EXPECT_EQ(texts.last(), "Last used");
    choose(*preset, "Last used");
    EXPECT_EQ(store.stringValue(DefaultsKeys::startingPreset), "last");
    EXPECT_EQ(preset->title(), "Last used");
    // The doubled ampersand is Qt's way to show a plain one in a menu instead of marking a
    // shortcut letter. What gets stored is the id, so the spelling of the name never reaches the
    // store.
    choose(*preset, "Tovin && Alsek");
    EXPECT_EQ(store.stringValue(DefaultsKeys::startingPreset), "A1");

    // Deleted elsewhere: nothing is selected, and the id stays stored.
    window.setCustomPresets({});
    EXPECT_EQ(preset->title(), "");
    // With no saved presets left the heading goes too, and the menu starts at the first built-in
    // preset, as onDropSections({}) lays it out.
    EXPECT_EQ(menuTexts(*preset).first(), QString::fromUtf8("Web \u00b7 JPEG 75, max 2560 px"));
    EXPECT_EQ(store.stringValue(DefaultsKeys::startingPreset), "A1");
}

TEST(GeneralPane, ALongPresetNameTakesTheRowsWidthUnderItsLabelAndIsShortenedInside)
{
    // A translation-length saved name as the preset on drop, at the smallest and largest text.
    const QString name = QStringLiteral(
        "Produktfotos für den Onlineshop (Katalog Herbst/Winter, hohe Qualität), zugeschnitten für Marktplätze");
    for (const double percent : {100.0, 200.0}) {
        SCOPED_TRACE(percent);
        FreshStore store;
        // Both values are stored before the window exists, so this covers the layout it opens
        // with, not one reached by a later change.
        store.setDouble(DefaultsKeys::textScalePercent, percent);
        store.setString(DefaultsKeys::startingPreset, "long");
        SettingsWindow window(store, {saved("long", name)}, nullptr);
        window.show();
        QCoreApplication::processEvents();
        auto* preset = child<RailPopUpButton>(window, "settings.general.preset");
        auto* row = qobject_cast<PrefsRow*>(preset->parentWidget());
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->plan().controlBelow);
        // The expected rectangle borrows the button's own y and height, so only x and width are
        // tested: it starts at the row's left edge and takes all 487.
        EXPECT_EQ(preset->geometry(), QRect(0, preset->y(), 487, preset->height()));
        // The button must start at or below the bottom of the label, however many lines the label
        // takes.
        EXPECT_GE(preset->y(), row->plan().labelTop + row->plan().labelLines.height);
        EXPECT_TRUE(preset->shownTitle().endsWith(QChar(0x2026)));
        // Without its last character, the ellipsis, the shown title must be the beginning of the
        // name: it is cut at the end, not in the middle.
        EXPECT_TRUE(name.startsWith(preset->shownTitle().chopped(1)));
    }
}

TEST(GeneralPane, StoredValuesOutsideTheListsSelectNothingAndStay)
{
    FreshStore store;
    // Each value just misses its list: "Light" differs from "light" only in case, 3 lies between 2
    // and 4, and 130 lies between 125 and 150. None of them may be matched loosely or rounded to a
    // neighbour.
    store.setString(DefaultsKeys::appearance, "Light");
    store.setInteger(DefaultsKeys::imagesAtOnce, 3);
    store.setDouble(DefaultsKeys::textScalePercent, 130);
    store.setString(DefaultsKeys::startingPreset, "vanished");
    SettingsWindow window(store, {}, nullptr);
    // No selection is an empty result, which differs from index 0; that would mean System here and
    // 100% for the text size.
    EXPECT_FALSE(child<RailSegmentedView>(window, "settings.general.theme")->selectedIndex());
    EXPECT_FALSE(child<RailSegmentedView>(window, "settings.general.textSize")->selectedIndex());
    EXPECT_EQ(child<RailPopUpButton>(window, "settings.general.imagesAtOnce")->title(), "");
    EXPECT_EQ(child<RailPopUpButton>(window, "settings.general.preset")->title(), "");
    for (QAction* action : child<RailPopUpButton>(window, "settings.general.preset")->menu()->actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    // Opening the window must not write back a corrected value, so all four are read again exactly
    // as they were stored.
    EXPECT_EQ(store.stringValue(DefaultsKeys::appearance), "Light");
    EXPECT_EQ(store.integerValue(DefaultsKeys::imagesAtOnce), 3);
    EXPECT_DOUBLE_EQ(store.doubleValue(DefaultsKeys::textScalePercent), 130);
    EXPECT_EQ(store.stringValue(DefaultsKeys::startingPreset), "vanished");
}

TEST(GeneralPane, UpdatesAndTrackpadGroupsAppearWithWhatTheyNeed)
{
    FreshStore store;
    FakeUpdater updater;
    int played = 0;
    // Set before the window is built, because the Trackpad group is there only when a performer
    // exists. The lambda holds a reference to a local, so it must be removed before this test
    // ends.
    Haptics::setPerformer([&played](Haptics::Pattern) { ++played; });
    EXPECT_TRUE(Haptics::hasPerformer());
    {
        // The inner block destroys the window before the performer is cleared, and the updater
        // declared outside it outlives the window that points to it.
        SettingsWindow window(store, {}, &updater);
        PrefsPane* pane = window.shownPane();
        EXPECT_EQ(groupTitles(*pane),
                  QStringList({"Appearance", "Keyboard", "Trackpad", "On drop", "Performance", "Updates"}));
        auto* trackpad = child<PrefsGroup>(*pane, "settings.general.Trackpad");
        auto* row = trackpad->findChild<PrefsRow*>();
        EXPECT_EQ(row->label(), "Feel a click when things snap");
        EXPECT_TRUE(row->infoButton());

        auto* automatic = child<SettingsSwitch>(*pane, "settings.general.automaticUpdates");
        EXPECT_TRUE(automatic->isOn());
        // First the click must reach the updater, then a change made on the updater must come back
        // to the switch through the signal.
        automatic->click();
        EXPECT_FALSE(updater.automaticallyChecksForUpdates());
        updater.setAutomaticallyChecksForUpdates(true);
        EXPECT_TRUE(automatic->isOn());
    }
    // The performer would otherwise stay for later tests in the same process, where
    // FreshStoreShowsTheDefaults expects no Trackpad group.
    Haptics::setPerformer(nullptr);
    EXPECT_FALSE(Haptics::hasPerformer());
}

TEST(GeneralPaneProof, TheTwoScenesRenderAtTwiceTheScale)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    QStringList names;
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::settingsWindow))
        names << scene.name;
    // The loop below skips every other scene, so without these two checks a missing scene would
    // pass unnoticed.
    ASSERT_TRUE(names.contains("prefs-general"));
    ASSERT_TRUE(names.contains("prefs-general-whole"));
    FreshStore store;
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    QString outText, errText;
    // The run writes its messages into strings, so the error text can be shown with the failed
    // assertion.
    QTextStream out(&outText), err(&errText);
    Snapshotter::SceneContext context{store, folder};
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::settingsWindow)) {
        if (!scene.name.startsWith("prefs-general"))
            continue;
        ASSERT_TRUE(Snapshotter::runScene(scene, context, out, err)) << errText.toStdString();
        // A file that is missing or cannot be read loads as a null image of size 0 by 0, so the
        // size check also proves that the PNG was written.
        const QImage image(folder + "/" + scene.name + ".png");
        // Pixels at twice the scale: 1104 by 1800 is a scene of 552 by 900, and 1520 by 1160 is
        // one of 760 by 580.
        const QSize expected = scene.name == "prefs-general-whole" ? QSize(1104, 1800) : QSize(1520, 1160);
        EXPECT_EQ(image.size(), expected) << scene.name.toStdString();
        EXPECT_FALSE(store.hasStoredValue(DefaultsKeys::settingsPane)); // put back after each
    }
}
