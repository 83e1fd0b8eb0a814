/*
 * Exercises the menu bar that BrevixCommands builds in a window: where items live, their
 * shortcuts, when they are enabled and what triggering them does. The tests build an AppModel with
 * modelOf, install the commands over it with hooks that write to a log, then change the model and
 * look actions up by name. They ask for no refresh after a model change, so they also pin that
 * states and titles follow the model. The updater is different: its state is read through a hook
 * and has to be announced.
 */
#include "BrevixUI/Commands/BrevixCommands.h"

#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/QueueItems.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace QueueItems;

namespace {

// The id decides the name, so a picture can be recognised in results: id 3 becomes photo-3.jpg.
BatchItem withStatus(int id, ItemStatus status, std::optional<qint64> compressed = std::nullopt)
{
    BatchItem made = item(id, QStringLiteral("photo-%1.jpg").arg(id), 1000, status, compressed);
    // Only a saved picture gets an output path. The reveal test expects that path back,
    // /saved/photo-3.jpg for id 3.
    if (status.is(ItemStatus::Kind::saved))
        made.outputURL = QStringLiteral("/saved/photo-%1.jpg").arg(id);
    return made;
}

// Shared setup for the menu tests. `commands` stays null until install() runs, so enabled() and
// enabledAmong() may be called only after it.
class BrevixCommandsTest : public QueueFixture
{
protected:
    void SetUp() override
    {
        // The paste test sets this window against one named "settings" and one without a name.
        window.setObjectName(QStringLiteral("main"));
    }

    // Most hooks append a word to `opened`, so a test can read which ones ran and in what order.
    // They capture the fixture, so they must not run once it is gone.
    BrevixCommandHooks allHooks()
    {
        BrevixCommandHooks hooks;
        hooks.openSettings = [this] { opened.append("settings"); };
        hooks.showAbout = [this] { opened.append("about"); };
        hooks.closeWindow = [this] { opened.append("close"); };
        hooks.quit = [this] { opened.append("quit"); };
        hooks.showHistory = [this] { opened.append("history"); };
        hooks.showActivity = [this] { opened.append("activity"); };
        hooks.showFeatures = [this](FeaturesWindowTab tab) { opened.append(QStringLiteral("features %1").arg(int(tab))); };
        hooks.checkForUpdates = [this] { opened.append("updates"); };
        // Reads the flag at each call, so a test can flip canCheck after installing and get the
        // new answer.
        hooks.canCheckForUpdates = [this] { return canCheck; };
        // A single marker entry, which the cropping test looks for to prove that this hook filled
        // the menu.
        hooks.fillCropMenu = [](QMenu& menu, AppModel&) { menu.addAction(QStringLiteral("Tighter")); };
        return hooks;
    }

    // Overwrites the pointer without deleting what it held, so a test that installs twice on the
    // same window deletes the first set itself.
    void install(AppModel& model, BrevixCommandHooks hooks) { commands = new BrevixCommands(window, model, std::move(hooks)); }

    // An unknown name records a failure and returns false. Without that expectation a misspelt
    // name would pass wherever a test expects a disabled item.
    bool enabled(const QString& name) const
    {
        QAction* found = commands->action(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found && found->isEnabled();
    }

    // The names among `names` whose items are enabled now.
    QStringList enabledAmong(const QStringList& names) const
    {
        // Keeps the order of `names`, so the result can be compared with a whole list, and the
        // expected lists must follow the order of partItems.
        QStringList on;
        for (const QString& name : names) {
            if (enabled(name))
                on.append(name);
        }
        return on;
    }

    QMainWindow window;
    BrevixCommands* commands = nullptr;
    QStringList opened;
    bool canCheck = true;
};

// The items the menu commands add, by name.
const QStringList partItems = {
    "about", "checkForUpdates", "open", "saveAll", "saveSelected", "showInFileManager", "quickLook", "history",
    "clearAll", "importPreset", "exportPreset", "deselect", "removeSelected", "findPicture", "watermark", "grid",
    "list", "liveSizesWhenOpened", "sizesInGrid", "sortBy", "nextImage", "previousImage", "beforeAfter", "zoomIn",
    "zoomOut", "actualPixels", "fitOnScreen", "guide", "allFeatures", "whatsNew"};

TEST_F(BrevixCommandsTest, EditingAWatermarkLeavesOnlyTheWindowsAndViewPreferences)
{
    // The state gives every item in partItems something to act on: ready pictures to save, a saved
    // one to reveal, a custom preset last applied, a selection and a previewed picture. The first
    // check proves this, so what is disabled later is down to the editor alone.
    auto model = modelOf({withStatus(1, ItemStatus::ready(), 500), withStatus(2, ItemStatus::saved(), 400),
                          withStatus(3, ItemStatus::ready(), 300)});
    model->presets().setCustomPresets(
            {CustomPreset{QStringLiteral("P1"), QStringLiteral("Mine"), CompressionSettings(), {}}});
    model->presets().setLastAppliedPresetID(QStringLiteral("P1"));
    model->setSelection({1, 3});
    model->setPreviewItemID(1);
    install(*model, allHooks());
    EXPECT_EQ(enabledAmong(partItems), partItems) << "everything is possible before the editor opens";

    model->setEditingWatermark(WatermarkEditing{});
    EXPECT_EQ(enabledAmong(partItems),
              QStringList({"about", "checkForUpdates", "history", "liveSizesWhenOpened", "sizesInGrid", "guide",
                           "allFeatures", "whatsNew"}));

    // Closing the editor must bring back the full list, which shows that the states are worked out
    // again and not left switched off.
    model->setEditingWatermark(std::nullopt);
    EXPECT_EQ(enabledAmong(partItems), partItems);
}

TEST_F(BrevixCommandsTest, AnEmptyBatchLeavesOnlyWhatNeedsNoPicture)
{
    auto model = modelOf({});
    install(*model, allHooks());
    // exportPreset is off here too: unlike the test above, this one sets no custom preset.
    for (const char* off : {"saveAll", "saveSelected", "showInFileManager", "quickLook", "clearAll", "deselect",
                            "removeSelected", "nextImage", "previousImage", "beforeAfter", "zoomIn", "zoomOut",
                            "actualPixels", "fitOnScreen", "exportPreset"})
        EXPECT_FALSE(enabled(off)) << off;
    for (const char* on : {"open", "findPicture", "watermark", "importPreset"})
        EXPECT_TRUE(enabled(on)) << on;
}

TEST_F(BrevixCommandsTest, SaveSelectedNeedsAReadySelectedPictureAndRevealNeedsOneSaved)
{
    auto model = modelOf({withStatus(1, ItemStatus::queued()), withStatus(2, ItemStatus::processing()),
                          withStatus(3, ItemStatus::saved(), 300), withStatus(4, ItemStatus::failed("no")),
                          withStatus(5, ItemStatus::ready(), 200)});
    install(*model, allHooks());
    // Pictures 1 to 4 are queued, processing, saved and failed. None is ready, so there is nothing
    // to save until picture 5 joins the selection.
    model->setSelection({1, 2, 3, 4});
    EXPECT_FALSE(enabled("saveSelected"));
    EXPECT_TRUE(enabled("showInFileManager")) << "one saved picture, whatever the selection";
    model->setSelection({1, 2, 3, 4, 5});
    EXPECT_TRUE(enabled("saveSelected"));

    // Four pictures are unsaved and all five are selected, yet the file manager is asked once, for
    // the one saved path.
    commands->action("showInFileManager")->trigger();
    EXPECT_EQ(reveal->calls, QList<QStringList>({{"/saved/photo-3.jpg"}}));

    // The new snapshot holds no saved picture, so the item must go off again.
    model->setSnapshot(snapshotOf({withStatus(1, ItemStatus::ready(), 300)}));
    EXPECT_FALSE(enabled("showInFileManager"));
}

TEST_F(BrevixCommandsTest, SavingFollowsWhatTheMainButtonWouldSaveAndWaitsForARunningSave)
{
    auto model = modelOf({withStatus(1, ItemStatus::saved(), 300), withStatus(2, ItemStatus::saved(), 200)});
    install(*model, allHooks());
    EXPECT_FALSE(enabled("saveAll")) << "everything is saved";

    // A naming change: the main button says "Save images" and renames; so do the menu items.
    BatchSnapshot renamed = model->snapshot();
    // Picture 2 is saved but waits for a new name, which counts as work to save. Picture 1 has
    // none, so selecting it alone leaves saveSelected off while saveAll is on.
    renamed.renamePending = {2};
    model->setSnapshot(renamed);
    EXPECT_EQ(model->saving().primaryActionTitle(), "Save images");
    EXPECT_TRUE(enabled("saveAll"));
    model->setSelection({1});
    EXPECT_FALSE(enabled("saveSelected"));
    model->setSelection({2});
    EXPECT_TRUE(enabled("saveSelected"));

    // The rename is still pending and picture 2 still selected, so only the running save can turn
    // both items off.
    model->saving().setIsSaving(true);
    EXPECT_FALSE(enabled("saveAll"));
    EXPECT_FALSE(enabled("saveSelected"));
    model->saving().setIsSaving(false);
    EXPECT_TRUE(enabled("saveAll"));
}

TEST_F(BrevixCommandsTest, CroppingAddsTheCropMenuAndStopsSteppingAndComparing)
{
    auto model = modelOf({withStatus(1, ItemStatus::ready(), 500), withStatus(2, ItemStatus::ready(), 400),
                          withStatus(3, ItemStatus::ready(), 300)});
    install(*model, allHooks());
    model->setPreviewItemID(1);
    // A baseline: stepping and comparing work with a picture previewed, so their going off below
    // is caused by cropping.
    ASSERT_TRUE(enabled("nextImage") && enabled("previousImage") && enabled("beforeAfter"));
    EXPECT_FALSE(commands->showsCropMenu());

    model->setCroppingItemID(1);
    EXPECT_TRUE(commands->showsCropMenu());
    // With the crop menu in, the bar reads File, Edit, View, Crop, Help: five entries, so the crop
    // menu is expected at index 5 - 2 = 3.
    const QList<QAction*> bar = window.menuBar()->actions();
    EXPECT_EQ(bar.indexOf(commands->cropMenu()->menuAction()), bar.size() - 2) << "just before Help";
    EXPECT_EQ(commands->cropMenu()->actions().value(0)->text(), QStringLiteral("Tighter"));
    EXPECT_FALSE(enabled("nextImage"));
    EXPECT_FALSE(enabled("previousImage"));
    EXPECT_FALSE(enabled("beforeAfter"));

    model->setCroppingItemID(std::nullopt);
    EXPECT_FALSE(commands->showsCropMenu());
    EXPECT_TRUE(enabled("nextImage"));

    // From picture 1, next goes to 2; then previous twice goes to 1 and, past the start, to 3.
    commands->action("nextImage")->trigger();
    EXPECT_EQ(model->previewItemID(), 2);
    commands->action("previousImage")->trigger();
    commands->action("previousImage")->trigger();
    EXPECT_EQ(model->previewItemID(), 3) << "wraps round";
}

TEST_F(BrevixCommandsTest, GridAndListStayCheckedWhenChosenAgain)
{
    auto model = modelOf({});
    install(*model, allHooks());
    QAction* grid = commands->action("grid");
    QAction* list = commands->action("list");
    ASSERT_TRUE(grid->isChecked());

    // Triggering a checkable action normally flips its mark, so choosing the current layout again
    // could leave neither layout checked.
    grid->trigger();
    EXPECT_TRUE(grid->isChecked());
    EXPECT_FALSE(defaults->hasStoredValue(DefaultsKeys::layout)) << "choosing the layout shown stores nothing";

    list->trigger();
    EXPECT_EQ(defaults->stringValue(DefaultsKeys::layout), QStringLiteral("list"));
    EXPECT_TRUE(list->isChecked());
    EXPECT_FALSE(grid->isChecked());
    // The same check for the other item, now that "list" is the stored layout.
    list->trigger();
    EXPECT_TRUE(list->isChecked());

    // Written straight to the store, not through the menu: the marks must follow the stored value
    // whoever changes it.
    defaults->setString(DefaultsKeys::layout, QStringLiteral("grid")); // the window's own switch
    EXPECT_TRUE(grid->isChecked());
}

TEST_F(BrevixCommandsTest, SortByShowsTheNewKeyInItsNormalDirection)
{
    auto model = modelOf({});
    install(*model, allHooks());
    // Starting from another key in reverse makes both effects of the choice visible: the key
    // changes and the direction returns to normal.
    model->queue().setSortKey(SortKey::saved);
    model->queue().setSortReversed(true);
    EXPECT_TRUE(commands->action("sortBy.saved")->isChecked());

    commands->action("sortBy.name")->trigger();
    EXPECT_EQ(model->queue().sortKey(), SortKey::name);
    EXPECT_FALSE(model->queue().sortReversed());
    EXPECT_TRUE(commands->action("sortBy.name")->isChecked());
    EXPECT_FALSE(commands->action("sortBy.saved")->isChecked());

    // Items of a submenu are looked up as the submenu's name, a dot and the value.
    commands->action("sizesInGrid.everyTile")->trigger();
    EXPECT_EQ(model->measuring().gridSizes(), GridSizes::everyTile);
    // This item is a toggle that starts on, so a single trigger turns it off in the model and
    // clears its mark.
    commands->action("liveSizesWhenOpened")->trigger();
    EXPECT_FALSE(model->measuring().liveSizesWhenOpened());
    EXPECT_FALSE(commands->action("liveSizesWhenOpened")->isChecked());
}

TEST_F(BrevixCommandsTest, UndoAndRedoReadTheModelsTitles)
{
    auto model = modelOf({withStatus(1, ItemStatus::ready(), 500)});
    install(*model, allHooks());
    QAction* undo = commands->action("undo");
    QAction* redo = commands->action("redo");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(undo->isEnabled());

    int undone = 0;
    // The title given here is what the menu shows after "Undo". The step only counts its runs and
    // registers nothing in turn, which is why redo stays disabled after it.
    model->undoing().registerUndo(QStringLiteral("Format"), [&undone](AppModel&) { ++undone; });
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Format"));
    EXPECT_TRUE(undo->isEnabled());
    model->undoing().undoManager()->closeTurnGroup();

    undo->trigger();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled()) << "the step filed no redo";
}

// The notice is the probe: a paste that reaches the model without an image on the clipboard leaves
// one, so no notice means the model was not asked.
TEST_F(BrevixCommandsTest, PasteGoesToTheModelOnlyFromItsOwnWindowWhileNoWatermarkIsEdited)
{
    auto model = modelOf({});
    install(*model, allHooks());
    QWidget settings;
    settings.setObjectName(QStringLiteral("settings"));
    QWidget nameless;
    const auto activate = [](QWidget& w) {
        w.show();
        w.activateWindow();
        // The window system activates windows asynchronously, so this waits up to five seconds and
        // reports whether it happened. Going on without it would test the wrong active window.
        return waitFor([&w] { return QApplication::activeWindow() == &w; }, 5000);
    };
    QAction* paste = commands->action("paste");

    ASSERT_TRUE(activate(settings));
    EXPECT_FALSE(paste->isEnabled());
    paste->trigger();
    ASSERT_TRUE(activate(nameless));
    paste->trigger();
    EXPECT_FALSE(model->notice()) << "another window is active";

    ASSERT_TRUE(activate(window));
    model->setEditingWatermark(WatermarkEditing{});
    paste->trigger();
    EXPECT_FALSE(model->notice()) << "a watermark is being edited";
    EXPECT_FALSE(commands->action("selectAll")->isEnabled());

    model->setEditingWatermark(std::nullopt);
    EXPECT_TRUE(paste->isEnabled());
    // Paste is back but selectAll stays off, because the batch is empty: the two items have
    // separate conditions.
    EXPECT_FALSE(commands->action("selectAll")->isEnabled()) << "nothing to select";
    paste->trigger();
    // Expects that the clipboard holds no image when the test runs; nothing here sets or clears
    // it.
    EXPECT_EQ(model->notice(), QStringLiteral("There is no image on the clipboard."));
}

TEST_F(BrevixCommandsTest, CtrlZInATextFieldUndoesItsTextNotTheModel)
{
    auto model = modelOf({withStatus(1, ItemStatus::ready(), 500)});
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    install(*model, allHooks());
    int undone = 0;
    // Gives the model a step of its own, so an undo that went past the field would show in the
    // counter.
    model->undoing().registerUndo(QStringLiteral("Format"), [&undone](AppModel&) { ++undone; });
    model->undoing().undoManager()->closeTurnGroup();

    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
    field->setFocus();
    // Keys typed before the focus arrives could miss the field, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }, 5000));
    QTest::keyClicks(field, QStringLiteral("abc"));
    // The model's title would be "Undo Format"; the plain text shows that the item now speaks for
    // the field.
    EXPECT_EQ(commands->action("undo")->text(), QStringLiteral("Undo")) << "the field's own item";

    // QLineEdit joins characters typed in a row into one undo step, so a single Ctrl+Z empties
    // "abc".
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(undone, 0);
    // Chosen from the menu while the field has the focus: the menu validates as it opens.
    emit window.menuBar()->findChild<QMenu*>("editMenu")->aboutToShow();
    EXPECT_TRUE(commands->action("redo")->isEnabled());
    commands->action("redo")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("abc"));

    // The same shortcut is now sent to the window with no text field focused, so it has to reach
    // the model's step.
    field->clearFocus();
    window.setFocus();
    ASSERT_TRUE(waitFor([&] { return !field->hasFocus(); }, 5000));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1) << "without a field the model undoes";
}

TEST_F(BrevixCommandsTest, ItemsLiveInTheirLinuxHomesWithTheirKeys)
{
    auto model = modelOf({});
    install(*model, allHooks());
    // One expected item: its menu's title without the ampersand, its lookup name, its text and its
    // shortcuts in order. An empty list means that it has none.
    struct Row
    {
        const char* menu;
        const char* name;
        const char* text;
        QStringList keys;
    };
    const Row rows[] = {
        {"File", "open", "Open…", {"Ctrl+O"}},
        {"File", "saveAll", "Save All", {"Ctrl+S"}},
        {"File", "saveSelected", "Save Selected", {"Ctrl+Shift+S"}},
        {"File", "showInFileManager", "Show in File Manager", {"Ctrl+R"}},
        {"File", "quickLook", "Quick Preview", {}},
        {"File", "history", "History…", {"Ctrl+Y"}},
        {"File", "clearAll", "Clear All", {"Ctrl+Shift+K"}},
        {"File", "importPreset", "Import Preset…", {}},
        {"File", "closeWindow", "Close Window", {"Ctrl+W"}},
        {"File", "quit", "Quit", {"Ctrl+Q"}},
        {"Edit", "redo", "Redo", {"Ctrl+Shift+Z"}},
        {"Edit", "deselect", "Deselect", {"Ctrl+Shift+A"}},
        {"Edit", "removeSelected", "Remove Selected", {"Ctrl+Backspace"}},
        {"Edit", "findPicture", "Find a Picture", {"Ctrl+F"}},
        {"Edit", "watermark", "Watermark…", {}},
        {"Edit", "settings", "Settings…", {"Ctrl+,"}},
        {"View", "grid", "Grid", {"Ctrl+1"}},
        {"View", "list", "List", {"Ctrl+2"}},
        {"View", "nextImage", "Next Image", {"Ctrl+Right"}},
        {"View", "previousImage", "Previous Image", {"Ctrl+Left"}},
        {"View", "beforeAfter", "Before / After", {"Ctrl+\\"}},
        {"View", "zoomIn", "Zoom In", {"Ctrl++", "Ctrl+="}},
        {"View", "zoomOut", "Zoom Out", {"Ctrl+-"}},
        {"View", "actualPixels", "Actual Pixels", {"Ctrl+Alt+0"}},
        {"View", "fitOnScreen", "Fit on Screen", {"Ctrl+0"}},
        {"View", "activity", "Activity", {}},
        {"Help", "guide", "Tessary Guide", {"Ctrl+?"}},
        {"Help", "checkForUpdates", "Check for Updates…", {}},
        {"Help", "about", "About Tessary", {}},
    };
    for (const Row& row : rows) {
        QAction* found = commands->action(row.name);
        ASSERT_TRUE(found) << row.name;
        // QKeySequence::toString gives portable text by default, so the expected keys do not
        // depend on the platform or language. The order counts: zoomIn must list Ctrl++ before
        // Ctrl+=.
        QStringList keys;
        for (const QKeySequence& key : found->shortcuts())
            keys.append(key.toString());
        EXPECT_EQ(found->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(keys, row.keys) << row.name;
        // The home menu is read from the action's QObject parent, so an item must be a child of
        // its menu and not merely be added to it.
        const auto* menu = qobject_cast<QMenu*>(found->parent());
        ASSERT_TRUE(menu) << row.name;
        EXPECT_EQ(menu->title(), QLatin1Char('&') + QString::fromLatin1(row.menu)) << row.name;
    }
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles.append(menu->text());
    // No picture is being cropped, so the bar holds four titles and no crop menu.
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));
}

// Every title has an Alt letter of its own (Crop's too), Alt with it opens its menu, and F10
// opens the first.
TEST_F(BrevixCommandsTest, EachTitleOpensWithItsAltLetterAndF10OpensTheFirst)
{
    auto model = modelOf({withStatus(1, ItemStatus::ready(), 500)});
    install(*model, allHooks());
    // Cropping adds the fifth title, whose letter must not clash with the other four.
    model->setCroppingItemID(1);
    QSet<QString> letters;
    for (QAction* title : window.menuBar()->actions()) {
        // Qt takes the letter after the ampersand, so "&File" gives Alt+F; a title without an
        // ampersand gives an empty sequence.
        const QKeySequence alt = QKeySequence::mnemonic(title->text());
        EXPECT_FALSE(alt.isEmpty()) << title->text().toStdString();
        letters.insert(alt.toString());
    }
    // A set drops duplicates, so two titles sharing a letter would leave fewer than five entries.
    EXPECT_EQ(letters.size(), 5);
    EXPECT_TRUE(letters.contains("Alt+C"));

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu* file = window.menuBar()->actions().first()->menu();
    QTest::keyClick(&window, Qt::Key_F10);
    ASSERT_TRUE(waitFor([&] { return file->isVisible(); }, 2000)) << "F10 opened no menu";
    // The first menu must be closed before Alt+E is tried, since an open popup takes the keyboard.
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !file->isVisible(); }, 2000));
    QMenu* edit = window.menuBar()->actions().at(1)->menu();
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return edit->isVisible(); }, 2000)) << "Alt+E opened no menu";
    // Leaves no popup open when the test ends.
    edit->hide();
}

TEST_F(BrevixCommandsTest, CheckForUpdatesOnlyWithAnUpdaterAndWhenItCanCheck)
{
    auto model = modelOf({});
    BrevixCommandHooks hooks = allHooks();
    // With an empty hook the item is not created at all, so the lookup returns null instead of a
    // disabled action.
    hooks.checkForUpdates = {};
    install(*model, hooks);
    EXPECT_FALSE(commands->action("checkForUpdates"));
    QStringList help;
    for (QAction* item : window.menuBar()->actions().last()->menu()->actions())
        help.append(item->text());
    // The empty string is the separator's text; without the updater's item it stands directly
    // before About.
    EXPECT_EQ(help, QStringList({"Tessary Guide", "All Features", "What's New", "", "About Tessary"}));

    // The second install needs an empty bar: the old commands go first, then the menus still in
    // it.
    delete commands;
    window.menuBar()->clear();
    canCheck = false;
    install(*model, allHooks());
    EXPECT_FALSE(enabled("checkForUpdates"));
    canCheck = true;
    // canCheck is a plain bool that signals nothing, so the commands must be told to ask the hook
    // again.
    commands->updaterStateChanged();
    EXPECT_TRUE(enabled("checkForUpdates"));
    commands->action("checkForUpdates")->trigger();
    commands->action("whatsNew")->trigger();
    // whatsNew reaches the showFeatures hook with the tab whose number is 0.
    EXPECT_EQ(opened, QStringList({"updates", "features 0"}));
}

TEST_F(BrevixCommandsTest, ViewActivityShowsThePanelAndNeedsItsHook)
{
    auto model = modelOf({});
    install(*model, allHooks());
    ASSERT_TRUE(enabled("activity"));
    commands->action("activity")->trigger();
    EXPECT_EQ(opened, QStringList{"activity"});

    // A second window with its own commands over the same model. Without its hook the activity
    // item stays in the menu but disabled, whereas checkForUpdates disappears without its own.
    QMainWindow other;
    BrevixCommandHooks none = allHooks();
    none.showActivity = nullptr;
    auto* without = new BrevixCommands(other, *model, std::move(none));
    EXPECT_FALSE(without->action("activity")->isEnabled());
}

}
