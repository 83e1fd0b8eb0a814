/*
 * Drives the Files & destination and Compression panes inside a real settings window over an
 * in-memory store. Opened writes the pane to show and any starting values before it builds the
 * window; a test then presses controls or writes keys, lets the event loop settle, and looks rows
 * up again by label. Looking up again matters because rows can be replaced or hidden when a
 * setting changes. The plan tests call the panes' plain functions without a window, and the folder
 * tests work on real temporary directories. The last part measures painted text and renders the
 * proof scenes.
 */
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsWindow/Panes/CompressionPane.h"
#include "BrevixUI/SettingsWindow/Panes/FilesPane.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Lets a change reach the pane. processEvents by itself leaves objects released with deleteLater
// in place, as these wait for a return to an outer event loop; sending the DeferredDelete events
// removes them, so that later searches do not find old rows.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The labels of the pane's rows now shown, in order.
QStringList rowLabels(const SettingsWindow& window)
{
    QStringList labels;
    for (const PrefsRow* row : window.shownPane()->findChildren<PrefsRow*>())
        if (!row->isHidden())
            labels.append(row->label());
    return labels;
}

// Null stands for a hidden row as well as a missing one, so a test can check for either with the
// same call. Search again after settle instead of keeping the pointer, unless the test means to
// show that the row stays.
PrefsRow* row(const SettingsWindow& window, const QString& label)
{
    for (PrefsRow* row : window.shownPane()->findChildren<PrefsRow*>())
        if (!row->isHidden() && row->label() == label)
            return row;
    return nullptr;
}

// Gives an empty text when no "Folder" row shows. When one does, its control has to contain a
// button.
QString folderButtonText(const SettingsWindow& window)
{
    PrefsRow* folder = row(window, "Folder");
    return folder ? folder->control()->findChild<QAbstractButton*>()->text() : QString();
}

// The store is declared before the window that works on it, so it is built first and destroyed
// last.
struct Opened
{
    MemoryDefaultsStore store;
    std::unique_ptr<SettingsWindow> window;

    explicit Opened(SettingsPane pane, const std::function<void(DefaultsStore&)>& before = nullptr)
    {
        store.setString("settingsPane", SettingsPanes::rawValue(pane));
        // Runs before the window exists, so the pane is built from these values and does not
        // merely react to them.
        if (before)
            before(store);
        window = std::make_unique<SettingsWindow>(store, QList<CustomPreset>{}, nullptr);
        settle();
    }
};

}

TEST(FilesPanePlan, FolderNamesAndTheFolderRow)
{
    // Only a trailing slash is dropped, and the root keeps its own. An ampersand, a line break or
    // Arabic letters inside a name come through unchanged.
    const QList<std::pair<QString, QString>> names{
        {"/home/ann/Out", "Out"}, {"/home/ann/Out/", "Out"}, {"/", "/"},
        {"/a/R&D\nlist", "R&D\nlist"}, {"/x/مجلد", "مجلد"},
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(FilesPane::folderName(path), name) << path.toStdString();

    // An empty path is how "no folder yet" is stated: there is no name and the help is a sentence.
    // With a path, the help is that path in full.
    const FilesPane::FolderRowPlan none = FilesPane::folderRow("");
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.button, "Choose…");
    EXPECT_EQ(none.help, "No folder chosen yet. The app will ask once");
    const FilesPane::FolderRowPlan out = FilesPane::folderRow("/home/ann/Out");
    EXPECT_EQ(out.name, "Out");
    EXPECT_EQ(out.button, "Change…");
    EXPECT_EQ(out.help, "/home/ann/Out");
}

TEST(FilesPanePlan, ThePickedStyleMovesOnlyADefaultOrEmptyAffix)
{
    // "-web" is the default for a suffix and "web-" for a prefix. Going from suffix to prefix
    // turns "-web" into "web-", fills an empty affix with "web-", and leaves a typed "-x" alone.
    // Styles other than prefix count with suffix, so going from prefix to original gives "-web"
    // back. There is no result at all when either style name is unknown.
    struct Case { QString from, to, affix; std::optional<QString> after; };
    const QList<Case> cases{
        {"suffix", "prefix", "-web", "web-"},
        {"suffix", "prefix", "-x", "-x"},
        {"suffix", "prefix", "", "web-"},
        {"prefix", "original", "web-", "-web"},
        {"original", "suffix", "-web", "-web"},
        {"findReplace", "prefix", "-web", "web-"},
        {"", "prefix", "-web", std::nullopt},      // nothing stored: the old style does not parse
        {"Suffix", "prefix", "-web", std::nullopt}, // only the exact names count
        {"suffix", "bogus", "-web", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilesPane::affixAfter(c.from, c.to, c.affix), c.after)
            << c.from.toStdString() << " → " << c.to.toStdString() << " with " << c.affix.toStdString();
}

TEST(FilesPane, SameFolderWithoutAPathThenChoosingAndCancelling)
{
    QTemporaryDir home;
    const QString out = home.filePath("Out");
    QDir().mkpath(out);
    Opened opened(SettingsPane::files, [](DefaultsStore& store) { store.setString("saveLocationMode", "fixed"); });
    SettingsWindow& window = *opened.window;
    EXPECT_EQ(rowLabels(window), (QStringList{"When saving", "Folder", "Look inside subfolders",
                                              "Keep the folder structure", "New files", "Suffix",
                                              "If the name is taken"}));
    // The mode is fixed but no path is stored, so the row is there and offers a first choice.
    EXPECT_EQ(folderButtonText(window), "Choose…");
    // Without a folder the name label is not made at all, not even an empty one.
    EXPECT_EQ(row(window, "Folder")->findChildren<QWidget*>("settings.files.folderName").size(), 0);

    // Cancelled: nothing changes.
    int asked = 0;
    // An empty optional is the chooser's answer for a cancelled dialog; the counter proves that it
    // was asked.
    window.setSaveFolderChooser([&] { ++asked; return std::optional<QString>(); });
    row(window, "Folder")->control()->findChild<QAbstractButton*>()->click();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(opened.store.hasStoredValue("saveLocationPath"));

    // A pick made with "Always save here" unticked (the chooser writes "ask"): still fixed.
    opened.store.setString("saveLocationMode", "ask");
    // The "ask" mode just stored takes the "Folder" row away, so the pick goes through the
    // window's own method and not through a click on the button.
    window.setSaveFolderChooser([&] { return std::optional<QString>(out); });
    window.chooseFixedFolder();
    settle();
    EXPECT_EQ(opened.store.stringValue("saveLocationMode"), "fixed");
    EXPECT_EQ(opened.store.stringValue("saveLocationPath"), out);
    EXPECT_TRUE(opened.store.hasStoredValue("saveLocationBookmark"));
    EXPECT_EQ(folderButtonText(window), "Change…");
    EXPECT_EQ(row(window, "Folder")->findChild<QWidget*>("settings.files.folderName")->accessibleName(), "Out");

    // "Ask me" changes only the mode; the folder comes back with "Same folder".
    opened.store.setString("saveLocationMode", "ask");
    settle();
    // Only the row goes. The path stays in the store, and that is what brings "Change…" back below
    // without a new pick.
    EXPECT_EQ(row(window, "Folder"), nullptr);
    EXPECT_EQ(opened.store.stringValue("saveLocationPath"), out);
    opened.store.setString("saveLocationMode", "fixed");
    settle();
    EXPECT_EQ(folderButtonText(window), "Change…");
}

// The row is made again with "Change…" once a folder is chosen: the keys that pressed "Choose…"
// go on to it, not to the next stop after the row.
TEST(FilesPane, TheKeysThatChoseAFolderGoOnToChange)
{
    KeyboardReturn::install();
    QTemporaryDir home;
    Opened opened(SettingsPane::files, [](DefaultsStore& store) { store.setString("saveLocationMode", "fixed"); });
    SettingsWindow& window = *opened.window;
    window.setSaveFolderChooser([&] { return std::optional<QString>(home.path()); });
    window.show();
    // QApplication::focusWidget reports the focus of the active window only, so the window has to
    // be active before focus is worth checking.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* choose = window.findChild<QAbstractButton*>("settings.files.chooseFolder");
    // Gives the button the focus as the Tab key would, so that the click counts as made from the
    // keyboard.
    choose->setFocus(Qt::TabFocusReason);
    choose->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Both buttons have the same object name, so the text tells the new one from the old.
            // The wait gives the focus up to two seconds to arrive, since it may come after
            // further events.
            auto* change = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            return change && change->objectName() == "settings.files.chooseFolder" && change->text() == "Change…";
        },
        2000));
}

TEST(FilesPane, AFolderThatCannotBeBookmarkedDropsTheOldBookmark)
{
    MemoryDefaultsStore store;
    // Stands for the bookmark of an earlier folder. Were it kept, bookmark and path would name two
    // different folders once the new path is stored.
    store.setData("saveLocationBookmark", "/old");
    FilesPane::storeFixedFolder(store, "/no/such/folder/here");
    EXPECT_FALSE(store.hasStoredValue("saveLocationBookmark"));
    EXPECT_EQ(store.stringValue("saveLocationPath"), "/no/such/folder/here");
    EXPECT_EQ(store.stringValue("saveLocationMode"), "fixed");
}

TEST(FilesPane, RecentFoldersAreUsedInPlaceAndClearedWhole)
{
    QTemporaryDir root;
    const QString client = root.filePath("Client & delivery"), web = root.filePath("Web exports");
    QDir().mkpath(client);
    QDir().mkpath(web);
    // The entries run from newest to oldest, an hour apart. The middle one is never created on
    // disk, so the menu has to pass over it while the stored list keeps it.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1754352000, Qt::UTC);
    const QList<RecentDestinations::Entry> stored{{client, std::nullopt, at},
                                                  {root.filePath("gone"), std::nullopt, at.addSecs(-3600)},
                                                  {web, std::nullopt, at.addSecs(-7200)}};
    Opened opened(SettingsPane::files, [&](DefaultsStore& store) { RecentDestinations::save(stored, store); });
    SettingsWindow& window = *opened.window;
    PrefsRow* recent = row(window, "Recent folders");
    ASSERT_NE(recent, nullptr);
    auto* button = recent->control()->findChild<RailPopUpButton*>();
    // The button shows the newest folder that still exists, with its ampersand as it is.
    EXPECT_EQ(button->title(), "Client & delivery");
    EXPECT_EQ(button->accessibleName(), "Recent folders");
    QStringList items;
    for (QAction* action : button->menu()->actions())
        items.append(action->isSeparator() ? "—" : action->text());
    // A menu reads a single & as the mark of a shortcut letter, so the item's text doubles it to
    // show one. "gone" is missing because there is no such folder.
    EXPECT_EQ(items, (QStringList{"Client && delivery", "Web exports", "—", "Clear menu"}));

    // Picking the second: the fixed folder, and the list as it was.
    const QByteArray before = *opened.store.dataValue("recentSaveFolders");
    // Position 1 is "Web exports", since the missing folder takes up no place in the menu.
    button->menu()->actions()[1]->trigger();
    settle();
    EXPECT_EQ(opened.store.stringValue("saveLocationPath"), web);
    EXPECT_EQ(opened.store.stringValue("saveLocationMode"), "fixed");
    // Compared as stored bytes: using a recent folder neither moves it to the front nor gives it a
    // new time.
    EXPECT_EQ(opened.store.dataValue("recentSaveFolders"), before);

    // An entry gone meanwhile changes nothing.
    EXPECT_FALSE(FilesPane::useRecentFolder(opened.store, {root.filePath("gone"), std::nullopt, at}));
    // The refusal came before any write, so the folder picked earlier is still the fixed one.
    EXPECT_EQ(opened.store.stringValue("saveLocationPath"), web);

    // The row is looked up again here, because the pick above may have replaced it. The last
    // action is "Clear menu".
    row(window, "Recent folders")->control()->findChild<RailPopUpButton*>()->menu()->actions().last()->trigger();
    settle();
    EXPECT_FALSE(opened.store.hasStoredValue("recentSaveFolders")); // the hidden entry too
    EXPECT_EQ(row(window, "Recent folders"), nullptr);
}

TEST(FilesPane, NoRecentFolderLeftOnDiskMeansNoRow)
{
    QTemporaryDir root;
    // An existing path that is a plain file. It must not count as a folder, which a bare test for
    // existence would get wrong.
    const QString file = root.filePath("a-file");
    QFile(file).open(QIODevice::WriteOnly);
    Opened opened(SettingsPane::files, [&](DefaultsStore& store) {
        RecentDestinations::save({{file, std::nullopt, QDateTime::currentDateTimeUtc()},
                                  {root.filePath("gone"), std::nullopt, QDateTime::currentDateTimeUtc()}},
                                 store);
    });
    EXPECT_EQ(row(*opened.window, "Recent folders"), nullptr);
    // Leaving the row out is a matter of display; the stored entries are not pruned.
    EXPECT_TRUE(opened.store.hasStoredValue("recentSaveFolders"));
}

namespace {

// The rows of "Save to" as they show: each whole inside its group, the group whole above the next.
void expectSaveToRowsOnScreen(const SettingsWindow& window, const QStringList& labels)
{
    // A failed ASSERT leaves only this function, not the test that called it, so the remaining
    // labels are skipped but the test goes on.
    for (const QString& label : labels) {
        SCOPED_TRACE(label.toStdString());
        PrefsRow* shown = row(window, label);
        ASSERT_NE(shown, nullptr);
        const QWidget* group = shown->parentWidget();
        // QRect::bottom is the last pixel row, top + height - 1. A row that ends flush with its
        // group therefore gives exactly height() - 1.
        EXPECT_LE(shown->geometry().bottom(), group->height() - 1) << "cut off by its group";
        const QList<PrefsGroup*> groups = window.shownPane()->findChildren<PrefsGroup*>();
        ASSERT_GE(groups.size(), 2);
        EXPECT_LT(group->geometry().bottom(), groups[1]->geometry().top()) << "under the next group";
    }
}

}

// Settings shown on Files & destination and closed. A save keeps its folder ("Always save here"),
// one already among the recent folders: opened again, the pane shows the "Folder" row, laid out on
// screen. A save into a new folder: the recent folders show it, the newest (they were read only
// when the pane was chosen). Closed again, that folder removed from the disk meanwhile: it is no
// longer listed (the fixed folder stays as stored).
TEST(FilesPane, WhatChangedWhileTheWindowWasClosedShowsWhenItOpensAgain)
{
    QTemporaryDir root;
    const QString older = root.filePath("Older"), saved = root.filePath("Saved");
    QDir().mkpath(older);
    QDir().mkpath(saved);
    Opened opened(SettingsPane::files, [&](DefaultsStore& store) {
        // Dated a minute back, so that whatever the test records later is newer.
        RecentDestinations::record(older, store, QDateTime::currentDateTimeUtc().addSecs(-60));
    });
    SettingsWindow& window = *opened.window;
    // Hides the window, makes the changes while it is closed, then shows it and waits until it is
    // exposed, so that geometry can be checked. A failed ASSERT in here returns from the lambda
    // only.
    const auto reopen = [&](const std::function<void()>& meanwhile) {
        window.hide();
        meanwhile();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    };
    // Finds the row on each call, because opening the window again may have replaced it.
    const auto newestRecent = [&] {
        return row(window, "Recent folders")->control()->findChild<RailPopUpButton*>()->title();
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(row(window, "Folder"), nullptr);

    // The folder is already listed, so the recent folders keep the same entries and what has to
    // appear is the "Folder" row.
    reopen([&] {
        opened.store.setString("saveLocationPath", older);
        opened.store.setString("saveLocationMode", "fixed");
        RecentDestinations::record(older, opened.store, QDateTime::currentDateTimeUtc());
    });
    expectSaveToRowsOnScreen(window, {"When saving", "Folder", "Recent folders"});
    EXPECT_EQ(folderButtonText(window), "Change…");

    reopen([&] {
        opened.store.setString("saveLocationPath", saved);
        RecentDestinations::record(saved, opened.store, QDateTime::currentDateTimeUtc());
    });
    expectSaveToRowsOnScreen(window, {"When saving", "Folder", "Recent folders"});
    EXPECT_EQ(newestRecent(), "Saved");

    // Nothing in the store changes this time, only the disk, so the list has to be checked against
    // the disk when the window opens.
    reopen([&] { ASSERT_TRUE(QDir(saved).removeRecursively()); });
    EXPECT_EQ(newestRecent(), "Older");
    EXPECT_EQ(opened.store.stringValue("saveLocationPath"), saved);
}

TEST(FilesPane, NewFilesMovesTheAffixAndTheAffixRowFollowsTheStyle)
{
    // Both keys are stored because the old style has to be a known name for the affix to move, as
    // the plan test's empty case shows.
    Opened opened(SettingsPane::files, [](DefaultsStore& store) {
        store.setString("naming", "suffix");
        store.setString("suffix", "-web");
    });
    SettingsWindow& window = *opened.window;
    // A class template cannot carry Q_OBJECT, so the segmented control is reached with
    // dynamic_cast and not with qobject_cast.
    auto* naming = dynamic_cast<RailSegmented<QString>*>(row(window, "New files")->control());
    ASSERT_NE(naming, nullptr);
    // From suffix to prefix with the default affix: "-web" becomes "web-" in the store, and the
    // affix row takes the label "Prefix".
    naming->pressChoice(2); // "+ Prefix"
    settle();
    EXPECT_EQ(opened.store.stringValue("naming"), "prefix");
    EXPECT_EQ(opened.store.stringValue("suffix"), "web-");
    PrefsRow* affix = row(window, "Prefix");
    ASSERT_NE(affix, nullptr);
    auto* field = dynamic_cast<RailField*>(affix->control());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->editor()->text(), "web-");
    EXPECT_EQ(field->fixedWidth(), 120);
    EXPECT_EQ(field->name(), "Prefix");

    // Each keystroke is stored as typed; the naming core makes names safe.
    field->editor()->selectAll();
    // Types over the selected text. The slash and the ampersand reach the store as they are, so
    // the field does no filtering of its own.
    QTest::keyClicks(field->editor(), "a/b&");
    EXPECT_EQ(opened.store.stringValue("suffix"), "a/b&");
    opened.store.setString("suffix", "new-");
    EXPECT_EQ(field->editor()->text(), "new-");

    // "new-" is not a default affix, so leaving the prefix style keeps it. The affix row goes for
    // "Original", under either label.
    naming->pressChoice(0); // "Original"
    settle();
    EXPECT_EQ(opened.store.stringValue("suffix"), "new-");
    EXPECT_EQ(row(window, "Prefix"), nullptr);
    EXPECT_EQ(row(window, "Suffix"), nullptr);

    opened.store.setString("naming", "findReplace");
    settle();
    // This style has no segment of its own, so none is selected. The control found at the start is
    // read again, so the change has to reach it in place.
    EXPECT_FALSE(naming->selectedIndex());
    // The first three rows are "When saving" and the two about subfolders, as no folder is fixed
    // and none is recent. The rest shows that this style has no affix row.
    EXPECT_EQ(rowLabels(window).mid(3), (QStringList{"New files", "If the name is taken"}));
}

TEST(CompressionPane, AnEmptyStoreShowsTheRecipeDefaultsAndPicksStoreTheirTexts)
{
    Opened opened(SettingsPane::compression);
    SettingsWindow& window = *opened.window;
    EXPECT_EQ(rowLabels(window), (QStringList{"On drop", "Check what each photo can take", "Profile", "Colour detail",
                                              "Progressive", "Sharpen after resizing", "Reduce colours", "Keep"}));
    auto switchOn = [&](const QString& label) {
        return qobject_cast<QAbstractButton*>(row(window, label)->control())->isChecked();
    };
    EXPECT_TRUE(switchOn("On drop"));
    EXPECT_FALSE(switchOn("Check what each photo can take"));
    EXPECT_TRUE(switchOn("Progressive"));
    EXPECT_TRUE(switchOn("Sharpen after resizing"));
    EXPECT_TRUE(switchOn("Reduce colours"));
    // Searches on every call, so the picker read is the one now shown, even after a change has
    // made a row anew.
    auto combo = [&](const QString& label) { return qobject_cast<QComboBox*>(row(window, label)->control()); };
    EXPECT_EQ(combo("Profile")->currentText(), "Keep the original profile");
    EXPECT_EQ(combo("Colour detail")->currentText(), "Auto");
    EXPECT_EQ(combo("Keep")->currentText(), "All but location");
    EXPECT_EQ(combo("Keep")->accessibleName(), "Keep");

    // QComboBox emits activated for the user's own picks, not for changes made in code, so
    // emitting it plays a pick. Setting the index would not.
    emit combo("Colour detail")->activated(3);
    EXPECT_EQ(opened.store.stringValue("chromaSubsampling"), "4:2:0");
    emit combo("Keep")->activated(1);
    EXPECT_EQ(opened.store.stringValue("metadataKeep"), "copyrightOnly");

    // A hand-edited text outside the list: nothing chosen, and nothing rewritten.
    opened.store.setString("colourHandling", "lab");
    EXPECT_EQ(combo("Profile")->currentIndex(), -1);
    EXPECT_EQ(opened.store.stringValue("colourHandling"), "lab");
    opened.store.setString("colourHandling", "convertToSRGB");
    EXPECT_EQ(combo("Profile")->currentText(), "Convert to sRGB");
}

// Each pop-up of the pane grows to hold its longest choice whole, and the words keep the room
// before the chevrons that the chevrons grow with: 6 at 100 %, 12 at 200 %.
TEST(CompressionPane, AtEveryTextSizeEachPopUpHoldsItsChoiceWholeClearOfItsChevrons)
{
    const struct
    {
        double percent;
        double gap;
    } plans[] = {{100, 6}, {200, 12}};
    for (const auto& plan : plans) {
        // The font grows from 13 to 26 pixels between the two plans, and the gap has to double
        // with it from 6 to 12.
        const UIFont font(13 * plan.percent / 100, Tokens::FontWeight::regular);
        EXPECT_DOUBLE_EQ(RailPopUpButton::chevronGapFor(font), plan.gap) << plan.percent;
        // In a control 200 wide, the text box ends exactly one gap before the chevrons begin, so
        // words and chevrons cannot share any room.
        EXPECT_DOUBLE_EQ(RailPopUpButton::textBox(font, 200).right() + plan.gap,
                         RailPopUpButton::chevronBox(font, 200).left()) << plan.percent;
    }
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        // Stored before the window is built, so the pop-ups get their size from this text scale at
        // the start.
        Opened opened(SettingsPane::compression, [percent](DefaultsStore& store) { store.setDouble(TextScale::key, percent); });
        SettingsWindow& window = *opened.window;
        for (const QString label : {"Profile", "Colour detail", "Keep"}) {
            SCOPED_TRACE(label.toStdString());
            auto* popUp = qobject_cast<PopUpChoice*>(row(window, label)->control());
            ASSERT_NE(popUp, nullptr);
            for (int i = 0; i < popUp->count(); ++i) {
                popUp->setCurrentIndex(i);
                QImage image(popUp->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                // The log has to be open while the widget renders; close then hands over what was
                // painted in between.
                PaintedTextLog::open();
                popUp->render(&image);
                const QList<PaintedText> drawn = PaintedTextLog::close();
                // The first entry that is not a glyph is the title, and the first glyph is the
                // chevrons. A title that had been shortened would differ from the item's text in
                // the check below.
                const auto title = std::find_if(drawn.begin(), drawn.end(), [](const PaintedText& t) { return !t.glyph; });
                const auto chevrons = std::find_if(drawn.begin(), drawn.end(), [](const PaintedText& t) { return t.glyph; });
                ASSERT_NE(title, drawn.end());
                ASSERT_NE(chevrons, drawn.end());
                EXPECT_EQ(title->text, popUp->itemText(i)) << "whole";
                // The check below lets the boxes come closer by 2 at 100 % and 4 at 200 %. With
                // gaps of 6 and 12, at least 4 and 8 remain between the title's ink and the
                // chevrons' box.
                const double gap = RailPopUpButton::chevronGapFor(popUp->faceFont());
                // The chevrons' logged box takes in their pen's half width.
                EXPECT_LE(title->ink.right() + gap - 2 * percent / 100, chevrons->ink.left()) << popUp->itemText(i).toStdString();
            }
        }
    }
}

namespace {

// The process's temporary folder, for as long as it lives, is a fresh one of its own: tests running
// at the same time make and remove samples of their own in the shared one.
struct OwnTemporaryFolder
{
    // Created while TMPDIR still has its old value, since the constructor's body runs after the
    // members are set. It is removed after the destructor's body has put the variable back.
    QTemporaryDir folder;
    QByteArray previous = qgetenv("TMPDIR");
    // qgetenv gives an empty value both for an unset variable and for one set to nothing. This
    // flag tells them apart, so that an unset one is unset again.
    bool had = qEnvironmentVariableIsSet("TMPDIR");

    OwnTemporaryFolder() { qputenv("TMPDIR", folder.path().toUtf8()); }
    ~OwnTemporaryFolder()
    {
        if (had)
            qputenv("TMPDIR", previous);
        else
            qunsetenv("TMPDIR");
    }
};

}

TEST(FilesPaneProof, TheScenesRenderAndLeaveNeitherTheSampleFolderNorTheirKeys)
{
    const OwnTemporaryFolder temporary;
    // Proves that Qt has taken up the new folder. If it had not, the test stops here, before any
    // scene writes samples into the shared one.
    ASSERT_EQ(QDir::tempPath(), temporary.folder.path());
    MemoryDefaultsStore store;
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::SceneContext context{store, TESSARY_PROOF_FOLDER};
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // Taken before the first scene runs and compared at the end, so a sample folder left behind
    // shows up as a difference.
    const QStringList before = QDir::temp().entryList({"brevix-proof-recents*"}, QDir::AllEntries);
    QStringList names;
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::settingsWindow)) {
        if (!scene.name.startsWith("prefs-files") && scene.name != "prefs-compression")
            continue;
        names.append(scene.name);
        ASSERT_TRUE(Snapshotter::runScene(scene, context, outStream, errStream)) << err.toStdString();
        // Images are rendered at twice the logical size: 760 x 580 gives 1520 x 1160, and a pane
        // 552 wide gives 1104.
        const QImage image(QDir(TESSARY_PROOF_FOLDER).filePath(scene.name + ".png"));
        // The window at 760 x 580; the pane alone 552 wide at its full height.
        EXPECT_EQ(image.size(), scene.name.endsWith("-whole") ? QSize(1104, 1440) : QSize(1520, 1160))
            << scene.name.toStdString();
        // The three sample folders are still on disk and listed after this scene has run. The
        // checks after the loop therefore need them to be removed at some later point before the
        // loop ends.
        if (scene.name == "prefs-files") {
            EXPECT_EQ(RecentDestinations::existing(store).size(), 3);
        }
    }
    // The exact list also fixes the order of the scenes, and it fails when a scene is missing or a
    // new one matches the filter.
    EXPECT_EQ(names, (QStringList{"prefs-files", "prefs-compression", "prefs-files-fixed", "prefs-files-prefix",
                                  "prefs-files-original", "prefs-files-light", "prefs-files-whole"}));
    // The scenes share this store, and what they set for their pictures has to be gone after the
    // last one.
    for (const char* key : {"naming", "saveLocationMode", "saveLocationPath", "recentSaveFolders"})
        EXPECT_FALSE(store.hasStoredValue(key)) << key;
    EXPECT_EQ(QDir::temp().entryList({"brevix-proof-recents*"}, QDir::AllEntries), before);
}
