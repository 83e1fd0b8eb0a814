// The list as a widget over a throw-away store: rows kept in place by id, notices, the context
// menu, and the real panels and confirmation as they are run.
#include "BrevixUI/WatchFoldersList/WatchFoldersListView.h"

#include "FakePanels.h"

#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatchFoldersList/RowParts.h"
#include "BrevixUI/WatchFoldersList/WatchFolderNotice.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "BrevixUI/WatchFoldersList/WatchFoldersListState.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Desktop/FileReveal.h"
#include "support/widgets/NoSilentControl.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Keeps the lists of paths it is handed in the order they come, so a reveal leaves an entry in
// `revealed` and nothing is opened on the desktop.
class RecordingRevealer : public FileRevealer {
public:
    QList<QStringList> revealed;
    void reveal(const QStringList& paths) override { revealed << paths; }
};

// The order of the members matters: `store` and `presets` are built from `defaults`, so `defaults`
// is declared before them and destroyed after them. A view made in a test body goes before the
// whole fixture, so the objects handed to it by `make()` outlive it.
class WatchFoldersListViewTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    DefaultsWatchFolderStore store{defaults};
    DefaultsCustomPresetStore presets{defaults};
    FakePanels panels;
    RecordingRevealer revealer;

    // `mkpath` makes missing parents too and succeeds on a folder that is already there, so a
    // nested name such as "In/Sub" works whether or not "In" was made first.
    QString makeFolder(const QString& name) const
    {
        QDir().mkpath(dir.filePath(name));
        return dir.filePath(name);
    }
    // Both folders are made on disk before `refreshingBookmarks()` is called, and its result is
    // what the tests get, not the local value. A test that needs an unreachable folder must
    // therefore build it here first and delete it afterwards. The id is new on each call, so a
    // test keeps the returned value to find its row again.
    WatchFolder folder(const QString& watched, const QString& destination, bool enabled = true) const
    {
        WatchFolder folder;
        folder.id = QUuid::createUuid();
        folder.folder = makeFolder(watched);
        folder.destination = makeFolder(destination);
        folder.isEnabled = enabled;
        return folder.refreshingBookmarks();
    }
    // The view reads the store when it is shown, so a test saves its folders before calling this.
    // Showing is also needed for the `isVisible()` checks, which are false for a child of a hidden
    // window.
    std::unique_ptr<WatchFoldersListView> make()
    {
        auto view = std::make_unique<WatchFoldersListView>(defaults, store, presets, panels, &revealer);
        view->resize(560, 400);
        view->show();
        return view;
    }
};

TEST_F(WatchFoldersListViewTest, EmptyItShowsTheEmptyLineAndBothButtons)
{
    auto view = make();
    EXPECT_TRUE(view->emptyLine()->isVisible());
    EXPECT_TRUE(view->rows().isEmpty());
    EXPECT_TRUE(view->notices().isEmpty());
    EXPECT_EQ(view->addButton()->text(), QStringLiteral("Add a folder…"));
    EXPECT_EQ(view->screenshotsButton()->text(), QStringLiteral("Watch my screenshots…"));
    EXPECT_TRUE(noSilentControlHere(view.get()));
}

TEST_F(WatchFoldersListViewTest, ItLoadsOnShowKeepsRowsInPlaceAndShowsTheNotices)
{
    const WatchFolder first = folder(QStringLiteral("In"), QStringLiteral("Out"));
    // "In/Sub" lies inside "In", which is watched as well, so the two overlap. The later of the
    // two in the saved list is the one the first notice names as switched off.
    const WatchFolder clash = folder(QStringLiteral("In/Sub"), QStringLiteral("Out2"));
    WatchFolder gone = folder(QStringLiteral("Gone"), QStringLiteral("Out3"));
    store.save({first, clash, gone});
    // Deleted only after the save: the store still holds the entry, but its folder is gone by the
    // time the view loads.
    QDir(gone.folder).removeRecursively();

    auto view = make();
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_FALSE(view->emptyLine()->isVisible());
    const QList<WatchFolderNotice*> notices = view->notices();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.at(0)->tone(), WatchFolderNotice::Tone::warning);
    EXPECT_TRUE(notices.at(0)->text().startsWith(QStringLiteral("“Sub” was switched off. ")));
    EXPECT_TRUE(notices.at(1)->text().startsWith(QStringLiteral("“Gone” can’t be reached")));
    ASSERT_EQ(view->chooseAgainButtons().size(), 1);
    EXPECT_EQ(view->chooseAgainButtons().first()->text(), QStringLiteral("Choose again…"));

    // A row's own change is stored and shown by the same row.
    WatchFolderRow* row = view->row(first.id);
    // Opened before the change because the open state would be lost if the list built a new row
    // for the same id. The pointer and `isOpen()` are both compared after the click.
    row->setOpen(true);
    row->waitSwitch()->click();
    EXPECT_EQ(view->row(first.id), row);
    EXPECT_TRUE(row->isOpen());
    // Read back from the store, not from the row, to prove that the click was saved. The entries
    // for the overlapping and the unreachable folder must survive this save too, hence the three.
    EXPECT_FALSE(store.decode().first().waitUntilStable);
    EXPECT_EQ(store.decode().size(), 3);

    // Switching on a folder that clashes: refused with its reason, the switch back off.
    const WatchFolder off = folder(QStringLiteral("Off"), QStringLiteral("Out4"), false);
    // "In/Deep" also lies inside "In", but it is saved switched off, so there is no clash until
    // its switch is clicked.
    WatchFolder inside = folder(QStringLiteral("In/Deep"), QStringLiteral("Out5"), false);
    store.save({first, inside, off});
    // The save above went past the view, which goes on showing the earlier list. Hiding and
    // showing it makes it load again.
    view->hide();
    view->show();
    view->row(inside.id)->enabledSwitch()->click();
    // The row is looked up again by its id after the click, so the check holds for whatever row
    // the list shows now.
    EXPECT_FALSE(view->row(inside.id)->enabledSwitch()->isOn());
    ASSERT_FALSE(view->notices().isEmpty());
    // A refusal takes the danger tone and comes first in the list, while a folder switched off
    // during loading is reported as a warning.
    EXPECT_EQ(view->notices().first()->tone(), WatchFolderNotice::Tone::danger);
    EXPECT_EQ(view->notices().first()->text(), WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder));
}

TEST_F(WatchFoldersListViewTest, TheContextMenuShowsTheFolderAndStopsWatchingAfterAsking)
{
    const WatchFolder first = folder(QStringLiteral("In"), QStringLiteral("Out"));
    store.save({first});
    auto view = make();
    // The outline gives the menu's items as text, with "-" in the place of a separator.
    EXPECT_EQ(view->contextMenuOutline(first.id),
              (QStringList{QStringLiteral("Show in File Manager"), QStringLiteral("-"), QStringLiteral("Stop Watching…")}));

    // The answer is set before the click, since the fake panel needs it as soon as the button's
    // flow asks.
    panels.confirms = true;
    view->row(first.id)->removeButton()->click();
    // The row need not be gone when `click()` returns, so the test lets events run for up to two
    // seconds until the list is empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->rows().isEmpty(); }, 2000));
    // The question names the folder by the last part of its path, "In", not by the full temporary
    // path.
    EXPECT_EQ(panels.confirmations, QStringList{QStringLiteral("In")});
    EXPECT_TRUE(view->emptyLine()->isVisible());
    EXPECT_TRUE(store.decode().isEmpty());
}

// The keys that pressed a button of the list go to what its flow leaves in their place: the new
// folder's row after "Add a folder…", the folder's row once "Choose again…" found it, the row that
// moved up (else "Add a folder…") after "Stop Watching"; a cancelled panel leaves them on the
// button, and a button pressed without them (clicked) takes nothing.
TEST_F(WatchFoldersListViewTest, TheKeysThatStartedAFlowGoToWhatItLeavesInTheirPlace)
{
    KeyboardReturn::install();
    const WatchFolder kept = folder(QStringLiteral("Kept"), QStringLiteral("KeptOut"));
    const WatchFolder second = folder(QStringLiteral("Second"), QStringLiteral("SecondOut"));
    WatchFolder gone = folder(QStringLiteral("Gone"), QStringLiteral("GoneOut"));
    store.save({kept, second, gone});
    QDir(gone.folder).removeRecursively();
    auto view = make();
    // `hasFocus()` is true only in the active window, so without this wait the checks below could
    // fail whatever the list does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // `click()` does not move the keyboard focus by itself, so the focus is placed first: on the
    // button for a press from the keyboard, on the view for a press without the keys.
    const auto press = [&](QAbstractButton* button, bool withTheKeys) {
        (withTheKeys ? static_cast<QWidget*>(button) : view.get())->setFocus(Qt::TabFocusReason);
        button->click();
    };
    // Focus may move after the flow has ended, so this polls for up to two seconds instead of
    // looking once.
    const auto keysOn = [](QWidget* widget) { return QTest::qWaitFor([&] { return widget->hasFocus(); }, 2000); };

    press(view->addButton(), true); // cancelled
    // Waiting for the panel to have been asked proves that the flow ran. Without it the focus
    // check would pass simply because nothing had happened yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels.asked.size() == 1; }, 2000));
    EXPECT_TRUE(view->addButton()->hasFocus());

    panels.answers = {WatchFolderPanels::Choice{makeFolder(QStringLiteral("Place")), true}};
    press(view->addButton(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 4; }, 2000));
    // A new folder goes to the end of the list, so the last row is the new one, and its enabled
    // switch is the control that takes the keys.
    EXPECT_TRUE(keysOn(view->rows().last()->enabledSwitch())) << "the new folder's row";

    panels.answers = {WatchFolderPanels::Choice{makeFolder(QStringLiteral("Place2")), true}};
    press(view->addButton(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 5; }, 2000));
    EXPECT_TRUE(view->hasFocus()) << "a click on the button gives the new row nothing";

    panels.answers = {WatchFolderPanels::Choice{makeFolder(QStringLiteral("Found"))}};
    ASSERT_EQ(view->chooseAgainButtons().size(), 1);
    press(view->chooseAgainButtons().first(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->chooseAgainButtons().isEmpty(); }, 2000));
    EXPECT_TRUE(keysOn(view->row(gone.id)->enabledSwitch())) << "the row of the folder found again";

    // Stays true for the rest of the test, so the removal of the last row further down is
    // confirmed as well.
    panels.confirms = true;
    press(view->row(kept.id)->removeButton(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->row(kept.id); }, 2000));
    // "Second" was saved right after "Kept" and moves into its place. The keys land on the same
    // kind of control they left, the remove button, so a repeated press acts on the next row.
    EXPECT_TRUE(keysOn(view->row(second.id)->removeButton())) << "the row that moved up";
    // Clears the other rows through the state, with no question and no focus involved. The loop
    // relies on `stopWatching` taking the row out before the size is read again.
    while (view->rows().size() > 1)
        view->state().stopWatching(view->rows().first()->folder().id);
    press(view->rows().first()->removeButton(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().isEmpty(); }, 2000));
    EXPECT_TRUE(keysOn(view->addButton())) << "no row left";
}

TEST(WatchFolderPanelsTest, TheFolderPanelsCarryTheirTitlesAndWordsAndThePlaceOneItsBox)
{
    using Panel = WatchFolderPanels::Panel;
    const struct {
        Panel panel;
        const char* title;
        const char* prompt;
        const char* message;
        bool hasBox;
    } cases[] = {
        {Panel::place, "Choose a place for the watch folder", "Choose", "Where should the watch folder live?", true},
        {Panel::folderToWatch, "Choose a folder to watch", "Watch", "Watch", false},
        {Panel::destination, "Choose a folder for compressed files", "Save compressed files to",
         "Save compressed files to", false},
    };
    QTemporaryDir start;
    for (const auto& c : cases) {
        // Made without a parent, so the test owns the panel and deletes it at the end of each
        // pass.
        std::unique_ptr<QFileDialog> panel(WidgetWatchFolderPanels::makePanel(c.panel, start.path(), nullptr));
        // The message and the box are widgets placed inside the dialog, which a native file panel
        // would not show.
        EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
        // Its title says what it chooses, also once Qt has had its say on the mode.
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(c.title));
        // Sets the same mode once more, which gives Qt an occasion to put its own title back; the
        // panel's title must survive it.
        panel->setFileMode(QFileDialog::Directory);
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(panel->labelText(QFileDialog::Accept), QString::fromUtf8(c.prompt));
        EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("panelMessage"))->text(), QString::fromUtf8(c.message));
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which would make two spellings of the same place differ.
        EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(start.path()).canonicalPath());
        auto* box = panel->findChild<QCheckBox*>(QStringLiteral("makeWatchFolder"));
        EXPECT_EQ(box != nullptr, c.hasBox);
        if (box) {
            EXPECT_TRUE(box->isChecked());
            EXPECT_EQ(box->text(), QStringLiteral("Make a “Watch Folder” here, with Watch and Compressed inside"));
        }
    }
}

TEST(WatchFolderPanelsTest, TheConfirmationNamesTheFolderAsPlainTextAndEscapeCancels)
{
    // The name carries tags and its own curly quotes. A message box left to detect the format
    // could take the tags for markup and show a bold word in place of the real folder name.
    const QString name = QStringLiteral("<b>Bold</b> “Odd”");
    std::unique_ptr<QMessageBox> box(WidgetWatchFolderPanels::makeConfirmation(name, nullptr));
    EXPECT_EQ(box->text(), QStringLiteral("Stop watching “<b>Bold</b> “Odd””?"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->informativeText(), QStringLiteral("The folder and its files stay where they are."));
    ASSERT_EQ(box->buttons().size(), 2);
    // The order of the two buttons is not assumed: the one with the destructive role is picked and
    // its text compared.
    EXPECT_EQ(box->buttonRole(box->buttons().at(0)) == QMessageBox::DestructiveRole
                  ? box->buttons().at(0)->text()
                  : box->buttons().at(1)->text(),
              QStringLiteral("Stop Watching"));
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancel"));

    // `exec()` blocks until the box closes, so the key press is queued beforehand and delivered
    // once the box's own event loop runs.
    QTimer::singleShot(0, box.get(), [&] { QTest::keyClick(box.get(), Qt::Key_Escape); });
    box->exec();
    // Escape counts as a click on the escape button, so a caller that looks at `clickedButton()`
    // sees Cancel.
    EXPECT_EQ(box->clickedButton(), box->escapeButton());
}

}
