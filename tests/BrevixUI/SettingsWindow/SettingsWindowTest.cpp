/*
 * Checks the settings window from its pure layout plan up to painted pixels, with an in-memory
 * defaults store as the state everything shares. The plan functions turn the store, a hovered pane
 * and a size into rows and areas, and the window draws and hit-tests from that plan. A click or
 * key writes the chosen pane to the store at once, while the pane itself is swapped on a later
 * turn of the event loop, so tests run pending events before looking at it. Later tests need an
 * active window, since they follow the keyboard focus, and the last one samples a picture rendered
 * at twice the scale.
 */
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SettingsParts/AccentSwatches.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsParts/PrefsText.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/SettingsPaneList.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Theme/Theme.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "../Snapshot/DesignKitProof.h"

using namespace DesignKitProof;

namespace {

// Runs the event loop in slices of up to 10 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so it must be free of side effects, and one that comes
// true in the last slice still counts.
bool waitFor(const std::function<bool()>& done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Takes the centre from the list's current plan, in the list's own coordinates, so a click still
// lands on its row after the text size has moved the rows.
QPoint rowCentre(const SettingsWindow& window, SettingsPane pane)
{
    return window.paneList()->plan().rows[SettingsPanes::indexOf(pane)].rect.center().toPoint();
}

}

// The raw values are what the store keeps, so each must lead back to its own pane, and renaming
// one would orphan a stored choice.
TEST(SettingsPanes, OrderNamesAndSymbols)
{
    QStringList raw, titles;
    for (SettingsPane pane : SettingsPanes::all()) {
        raw.append(SettingsPanes::rawValue(pane));
        titles.append(SettingsPanes::title(pane));
        EXPECT_EQ(SettingsPanes::fromRawValue(SettingsPanes::rawValue(pane)), pane);
        EXPECT_FALSE(SymbolImage::make(SettingsPanes::symbol(pane), 13, Tokens::FontWeight::regular, Qt::black).isNull())
            << SettingsPanes::symbol(pane).toStdString();
    }
    EXPECT_EQ(raw, QStringList({"general", "files", "notifications", "watch", "compression"}));
    EXPECT_EQ(titles, QStringList({"General", "Files & destination", "Notifications", "Automatic", "Compression"}));
    EXPECT_EQ(SettingsPanes::symbol(SettingsPane::watch), "eye");
    // Matching is exact: a displayed title, an unknown word, a leading space and an empty text are
    // all refused.
    for (const QString& other : QStringList{"", "General", "bogus", " watch"})
        EXPECT_FALSE(SettingsPanes::fromRawValue(other)) << other.toStdString();
}

// Plans frames straight from a store, with no window, so the geometry can be checked as plain
// numbers.
TEST(SettingsFramePlan, RowsSelectionHoverAndTheStoredPane)
{
    MemoryDefaultsStore store;
    const SettingsFramePlan fresh = planSettingsFrame(store, std::nullopt, QSizeF(208, 580));
    EXPECT_EQ(fresh.current, SettingsPane::general);
    ASSERT_EQ(fresh.rows.size(), 5);
    for (qsizetype i = 0; i < fresh.rows.size(); ++i) {
        // Rows are 30 high with 2 between them, starting 12 from the top: row 1 spans 44 to 74 and
        // row 3 spans 108 to 138. The width is the list's 208 less 8 on each side.
        EXPECT_EQ(fresh.rows[i].rect, QRectF(8, 12 + 32 * i, 192, 30));
        EXPECT_EQ(fresh.rows[i].symbol, QRectF(16, 12 + 32 * i, 16, 30));
        // The symbol frame runs from 16 to 32, and 8 more puts the title at 40.
        EXPECT_DOUBLE_EQ(fresh.rows[i].titleBaseline.x(), 40);
        EXPECT_EQ(fresh.rows[i].selected, i == 0);
    }
    EXPECT_EQ(fresh.font.pixelSize(), 13);
    // The pane area takes what the list leaves of the 760-wide window: 760 - 208 = 552.
    EXPECT_EQ(fresh.area, QRectF(208, 0, 552, 580));

    const ThemedColor colors(Snapshotter::proofTheme(), true);
    EXPECT_EQ(settingsRowFill(fresh.rows[0], colors), colors.brand());
    EXPECT_EQ(settingsRowInk(fresh.rows[0], colors), colors.onBrand());
    // A row neither selected nor hovered has no fill at all, so the list's background shows
    // through.
    EXPECT_FALSE(settingsRowFill(fresh.rows[1], colors));
    EXPECT_EQ(settingsRowInk(fresh.rows[1], colors), colors("text1"));
    const SettingsFramePlan hovered = planSettingsFrame(store, SettingsPane::files, QSizeF(208, 580));
    EXPECT_EQ(settingsRowFill(hovered.rows[1], colors), colors("controlRest"));

    store.setString("settingsPane", "watch");
    const SettingsFramePlan watch = planSettingsFrame(store, std::nullopt, QSizeF(208, 580));
    EXPECT_EQ(watch.current, SettingsPane::watch);
    EXPECT_TRUE(watch.rows[3].selected);
    EXPECT_FALSE(watch.rows[0].selected);
    // An unknown text or a value of another type falls back to General. The number 3 is also the
    // position of the watch row, so this shows that a number is not read as an index.
    for (const QVariant& odd : {QVariant("bogus"), QVariant(3), QVariant(true)}) {
        store.setValue("settingsPane", odd);
        EXPECT_EQ(planSettingsFrame(store, std::nullopt, QSizeF(208, 580)).current, SettingsPane::general);
    }

    // Larger text: taller rows, a symbol frame as wide as the symbol, and a list wide enough for
    // every title whole; the window grows by as much and with the text's height.
    EXPECT_EQ(settingsListWidth(store), 208);
    EXPECT_EQ(settingsWindowSize(store), QSize(760, 580));
    for (double percent : {130.0, 150.0, 200.0}) {
        store.setDouble(TextScale::key, percent);
        const double list = settingsListWidth(store);
        // The frame is planned at the width the list asks for at this text size, which is what
        // lets the titles below stay whole.
        const SettingsFramePlan large = planSettingsFrame(store, std::nullopt, QSizeF(list, 580));
        EXPECT_NEAR(large.font.pixelSize(), 13 * percent / 100, 0.1);
        for (qsizetype i = 0; i < large.rows.size(); ++i) {
            const SettingsPaneRowPlan& row = large.rows[i];
            EXPECT_EQ(row.title, SettingsPanes::title(row.pane)) << percent;
            // Measures the title's ink from its starting point and keeps it 8 short of the row's
            // right end, the same margin the shortened title is held to further down.
            EXPECT_LE(row.titleBaseline.x() + large.font.inkWidth(row.title), row.rect.right() - 8) << percent;
            EXPECT_GE(row.rect.height(), large.font.height() + 12);
            EXPECT_GE(row.symbol.width(), large.font.pixelSize());
            EXPECT_GE(row.titleBaseline.x() - row.symbol.right(), 8);
            if (i > 0)
                EXPECT_DOUBLE_EQ(row.rect.top(), large.rows[i - 1].rect.bottom() + 2);
        }
        EXPECT_EQ(large.area, QRectF(list, 0, 552, 580));
        // The pane area stays 552 wide at each size, so the list alone widens the window. The
        // height follows the text: 580 becomes 754 at 130, 870 at 150 and 1160 at 200.
        EXPECT_EQ(settingsWindowSize(store), QSize(int(list) + 552, int(std::ceil(580 * percent / 100))));
    }
    // The loop leaves the store at 200 percent, and the limits below are measured against that
    // size.
    const double list = settingsListWidth(store);
    EXPECT_GT(list, 208);
    // Held to the room the desktop leaves, never under 760 x 580; a list held narrower than its
    // titles shortens them.
    EXPECT_EQ(settingsWindowSize(store, QSize(2000, 700)), QSize(int(list) + 552, 700));
    // Each side is limited on its own: here the width is cut to 800 while the height keeps its
    // full 1160, and the line before cuts just the height.
    EXPECT_EQ(settingsWindowSize(store, QSize(800, 2000)), QSize(800, 1160));
    EXPECT_EQ(settingsWindowSize(store, QSize(600, 400)), QSize(760, 580));
    // Puts the 200 percent text into the normal 208-wide list, too narrow for the second title,
    // which then ends in an ellipsis and stays left of 192, the row's right edge at 200 less 8.
    const SettingsFramePlan held = planSettingsFrame(store, std::nullopt, QSizeF(208, 580));
    EXPECT_TRUE(held.rows[1].title.endsWith(QChar(0x2026))) << held.rows[1].title.toStdString();
    EXPECT_LE(held.rows[1].titleBaseline.x() + held.font.advance(held.rows[1].title), 200 - 8);
}

// Follows one window through a bad stored value, clicks, arrow keys and a change of text size.
// Opening shows General in place of the unknown pane but leaves the stored text as it was until
// the user chooses.
TEST(SettingsWindow, ClicksAndKeysWriteOnlyThePaneAndAnUnknownOneStaysUntilThen)
{
    MemoryDefaultsStore store;
    store.setString("settingsPane", "bogus");
    SettingsWindow window(store, {}, nullptr);
    window.show();
    EXPECT_EQ(window.size(), QSize(760, 580));
    EXPECT_EQ(window.currentPane(), SettingsPane::general);
    ASSERT_NE(window.shownPane(), nullptr);
    EXPECT_EQ(window.shownPane()->title(), "General");
    EXPECT_EQ(window.paneList()->selectedIndex(), 0);
    EXPECT_EQ(store.stringValue("settingsPane"), "bogus");

    // Compared again after the clicks and keys, this shows that choosing a pane changes the value
    // of an existing key and adds no other.
    const QStringList keysBefore = store.storedKeys();
    QTest::mouseClick(window.paneList(), Qt::LeftButton, {}, rowCentre(window, SettingsPane::watch));
    EXPECT_EQ(store.stringValue("settingsPane"), "watch");
    EXPECT_EQ(store.storedKeys(), keysBefore);
    // The store already holds the choice at this point, but the shown pane and the selected row
    // are checked after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.shownPane()->title(), "Automatic");
    EXPECT_EQ(window.paneList()->selectedIndex(), 3);

    window.paneList()->setFocus();
    QTest::keyClick(window.paneList(), Qt::Key_Down);
    EXPECT_EQ(store.stringValue("settingsPane"), "compression");
    QTest::keyClick(window.paneList(), Qt::Key_Down); // held at the end
    EXPECT_EQ(store.stringValue("settingsPane"), "compression");
    // Two presses go from compression past watch to notifications. No events are run between them,
    // so each press starts from the choice the last one stored.
    QTest::keyClick(window.paneList(), Qt::Key_Up);
    QTest::keyClick(window.paneList(), Qt::Key_Up);
    EXPECT_EQ(store.stringValue("settingsPane"), "notifications");
    // Several writes in one turn show the last pane once.
    window.select(SettingsPane::general);
    window.select(SettingsPane::files);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.shownPane()->title(), "Files & destination");
    EXPECT_EQ(store.storedKeys(), keysBefore);
    // Larger text widens the list, and the window by as much, at once.
    store.setDouble(TextScale::key, 200);
    EXPECT_EQ(window.size(), settingsWindowSize(store));
    EXPECT_EQ(window.paneList()->geometry(), QRect(0, 0, int(settingsListWidth(store)), 1160));
    EXPECT_EQ(window.paneArea()->geometry(), QRect(int(settingsListWidth(store)), 0, 552, 1160));
    const QPoint compression = rowCentre(window, SettingsPane::compression);
    // At normal size the fifth row ends at 4 * 32 + 12 + 30 = 170, so a centre below that shows
    // the row has moved and the next click tests the new layout.
    EXPECT_GT(compression.y(), 4 * 32 + 12 + 30);
    QTest::mouseClick(window.paneList(), Qt::LeftButton, {}, compression);
    EXPECT_EQ(store.stringValue("settingsPane"), "compression");
}

// Enter and exit calls may arrive out of order when the pointer crosses from one row to the next.
// An exit clears the hover just when it names the pane still hovered, so General's late exit
// leaves Files lit and the hand cursor in place.
TEST(SettingsWindow, HoverKeepsANewerEnterAndShowsThePointingHand)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    window.setHover(true, SettingsPane::general);
    window.setHover(true, SettingsPane::files);
    window.setHover(false, SettingsPane::general); // General's exit arrives late
    EXPECT_EQ(window.hoveredPane(), SettingsPane::files);
    EXPECT_TRUE(window.paneList()->plan().rows[1].hovered);
    ASSERT_NE(PointerCursor::of(window.paneList()), nullptr);
    EXPECT_EQ(PointerCursor::of(window.paneList())->cursor()->shape(), Qt::PointingHandCursor);
    window.setHover(false, SettingsPane::files);
    EXPECT_EQ(window.hoveredPane(), std::nullopt);
    // With no row hovered the list asks for no cursor of its own, which differs from asking for an
    // arrow.
    EXPECT_FALSE(PointerCursor::of(window.paneList())->cursor());

    // The list offers its rows to assistive tools as child buttons in the plan's order, so child 3
    // is the watch row and the selected state matches the highlighted row.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.paneList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 5);
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), "Automatic");
    EXPECT_EQ(list->child(3)->role(), QAccessible::Button);
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(3)->state().selected);
}

// A switch is tied to a key and a default. The default is shown while the key holds no Boolean,
// and showing it must not store it, or an untouched setting could no longer be told from a chosen
// one.
TEST(SettingsWindow, SwitchesShowTheirKeyAndFollowWritesFromElsewhere)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    // The test owns the switch. Declared after the window and the store, it is destroyed before
    // either of them.
    std::unique_ptr<SettingsSwitch> onDrop(window.boolSwitch("Compress on drop", "compressOnDrop", true));
    EXPECT_TRUE(onDrop->isOn());
    EXPECT_FALSE(store.hasStoredValue("compressOnDrop"));
    store.setBool("compressOnDrop", false); // the rail's On drop
    EXPECT_FALSE(onDrop->isOn());
    // The switch was turned off by the write from outside, so a click must flip it to on and store
    // a real Boolean, not a text.
    onDrop->click();
    EXPECT_EQ(store.value("compressOnDrop"), QVariant(true));

    // A hand-edited text is no Boolean: the default shows, and nothing is rewritten.
    store.setString("playSound", "true");
    std::unique_ptr<SettingsSwitch> sound(window.boolSwitch("Play a sound", "playSound", false));
    EXPECT_FALSE(sound->isOn());
    EXPECT_EQ(store.value("playSound"), QVariant("true"));
    EXPECT_EQ(sound->accessibleName(), "Play a sound");
}

TEST(SettingsWindow, TheAccentSwatchesReadAndWriteTheAccent)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    std::unique_ptr<AccentSwatches> swatches(window.accentSwatches());
    // No layout holds the swatches here, so they are given their preferred size before a click is
    // aimed at the fifth dot.
    swatches->resize(swatches->sizeHint());
    EXPECT_EQ(swatches->selectedIndex(), 0); // nothing stored reads blue
    QTest::mouseClick(swatches.get(), Qt::LeftButton, {}, swatches->plan().swatches[4].dot.center().toPoint());
    EXPECT_EQ(store.stringValue("accent"), "green");
    store.setString("accent", "Violet"); // hand-edited
    // An unknown accent selects no swatch, unlike a missing one, which selects the first. The
    // stored text is kept as it is.
    EXPECT_EQ(swatches->selectedIndex(), std::nullopt);
    EXPECT_EQ(store.stringValue("accent"), "Violet");
    store.setString("accent", "cyan");
    EXPECT_EQ(swatches->selectedIndex(), 5);
}

// The setting is read once on showing, then at once and twice more after each report that the
// application became active. The window sits on the heap so that the test can destroy it while
// reads are still due.
TEST(SettingsWindow, KeyboardNavigationIsReadOnAppearingAndThriceOnBecomingActive)
{
    MemoryDefaultsStore store;
    auto window = std::make_unique<SettingsWindow>(store, QList<CustomPreset>{}, nullptr);
    EXPECT_FALSE(window->keyboardNavigationIsOn());
    window->show();
    EXPECT_TRUE(window->keyboardNavigationIsOn());
    EXPECT_EQ(window->keyboardRefreshCount(), 1);
    // Short delays for the two later reads, in milliseconds, keep the waits below brief.
    window->setKeyboardRefreshDelays(20, 60);
    // Showing the window may make the desktop report the application active on its own, with its
    // own later reads: let those pass before counting.
    for (int last = -1; last != window->keyboardRefreshCount();) {
        last = window->keyboardRefreshCount();
        QTest::qWait(200);
    }
    const int before = window->keyboardRefreshCount();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // The first read happens inside the signal itself, before any event is run. The other two are
    // due after 20 and 60 ms.
    EXPECT_EQ(window->keyboardRefreshCount(), before + 1);
    // Both later reads come; on a busy machine they may come within one wait.
    EXPECT_TRUE(waitFor([&] { return window->keyboardRefreshCount() >= before + 3; }));
    const int settled = window->keyboardRefreshCount();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(window->keyboardRefreshCount(), settled);

    // Closed before the later reads: they go with the window.
    window->applicationBecameActive();
    window.reset();
    // 80 ms outlasts the longer delay of 60, so a read that had outlived its window would run
    // during this wait.
    QTest::qWait(80);
}

// The stored list names a real folder, a path that is now a plain file and a path that is gone.
// Just the first may be offered.
TEST(SettingsWindow, ShowingFilesReadsTheRecentFoldersThatStillExist)
{
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    const QString file = folder.filePath("now-a-file");
    // Opening for writing is enough to create the empty file, and the temporary object closes it
    // at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    QJsonArray entries;
    for (const QString& path : {folder.path(), file, folder.filePath("gone")})
        entries.append(QJsonObject{{"path", path}, {"lastUsed", 0}});
    store.setData("recentSaveFolders", QJsonDocument(entries).toJson());
    SettingsWindow window(store, {}, nullptr);
    // The folders are read when the Files pane comes up, not when the window is built, so the list
    // is still empty here.
    EXPECT_TRUE(window.recentFolders().isEmpty());
    window.select(SettingsPane::files);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.recentFolders().size(), 1);
    EXPECT_EQ(window.recentFolders()[0].path, folder.path());
}

// Fills the General pane with more than the enlarged window can hold. The extra height must go to
// scrolling, leaving the window at the size planned for the text.
TEST(SettingsWindow, AtTwiceTheTextSizeATallPaneScrollsInsideTheLargerFrame)
{
    MemoryDefaultsStore store;
    store.setDouble(TextScale::key, 200);
    SettingsWindow window(store, {}, nullptr);
    window.show();
    auto* group = new PrefsGroup("Appearance", false, store);
    for (int i = 0; i < 20; ++i)
        group->addContent(new PrefsRow(QString("Row %1").arg(i), std::nullopt, nullptr, store));
    auto* note = new PrefsNote("A long note that wraps over several lines at this size, and is never cut short "
                               "however narrow its pane, since it takes all the height its lines need.",
                               store);
    group->addContent(note);
    window.shownPane()->addContent(group);
    // The new rows are laid out while these events run, and the scroll range and the note's size
    // below depend on that.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), settingsWindowSize(store));
    EXPECT_GT(window.paneArea()->verticalScrollBar()->maximum(), 0);
    // The overlay scroll bar lies over the trailing padding and takes no width; no stock bar shows.
    EXPECT_FALSE(window.paneArea()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(window.paneArea()->findChild<OverlayScrollBar*>());
    // The content has 32 of padding on each side, so a viewport of 552 leaves the note 488.
    EXPECT_EQ(note->width(), window.paneArea()->viewport()->width() - 2 * 32);
    // Wrapping depends on width, so the needed height is planned again at the width the note
    // really got.
    EXPECT_GE(note->height(), note->plan(note->width()).height);
    EXPECT_GT(note->plan(note->width()).lines.size(), 2);
}

// On opening, the focus rests on the window itself and not on a control. The first Tab goes to the
// pane list and the second into the pane.
TEST(SettingsWindow, OpeningPutsTheKeyboardOnTheWindowAndTabReachesThePaneList)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    // The General pane's first control: the theme.
    auto* control = window.findChild<QWidget*>("settings.general.theme");
    ASSERT_TRUE(control);
    window.show();
    window.activateWindow();
    // The application reports a focus widget while one of its windows is active, so the checks
    // below mean nothing unless activation succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &window);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.paneList());
    QTest::keyClick(window.paneList(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control);
}

// The Automatic pane walked by Tab from the pane list round to it again: a watch folder's row
// (made when the pane shows, after the groups under it) comes before "When a file appears", and a
// folder added while the window is open takes its place after the first one's, not at the end.
TEST(SettingsWindow, TabWalksTheWatchFoldersInTheOrderTheyShow)
{
    QTemporaryDir home;
    QList<WatchFolder> folders;
    for (const QString& name : {QStringLiteral("Inbox"), QStringLiteral("Scans")}) {
        WatchFolder folder;
        // The identifier is how the test finds a folder's row again later, whatever place the row
        // has in the list.
        folder.id = QUuid::createUuid();
        folder.folder = home.filePath(name);
        folder.destination = home.filePath(name + QStringLiteral(" small"));
        QDir().mkpath(folder.folder);
        QDir().mkpath(folder.destination);
        folders.append(folder);
    }
    MemoryDefaultsStore store;
    store.setString(DefaultsKeys::settingsPane, QStringLiteral("watch"));
    // Saved before the window is built, so the pane starts with the first folder alone and the
    // second can arrive later.
    DefaultsWatchFolderStore(store).save({folders.first()});
    SettingsWindow window(store, {}, nullptr);
    window.resize(760, 2000); // every control in view, none scrolled past
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Collects the controls Tab visits from the pane list until it comes back there, leaving the
    // list itself out. The limit of 40 presses ends the walk if focus never returns.
    const auto walk = [&window] {
        QList<QWidget*> stops;
        window.paneList()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == window.paneList())
                break;
            stops.append(QApplication::focusWidget());
        }
        return stops;
    };
    // Looks the row up anew on each call, since showing the pane again may replace the row
    // widgets. It gives null when the folder has no row.
    const auto rowSwitch = [&window](const QUuid& id) -> QWidget* {
        for (WatchFolderRow* row : window.findChildren<WatchFolderRow*>())
            if (row->folder().id == id)
                return row->enabledSwitch();
        return nullptr;
    };
    auto* appears = window.findChild<PrefsGroup*>("settings.watch.whenAFileAppears");
    ASSERT_TRUE(appears);
    QWidget* wait = appears->findChild<SettingsSwitch*>();
    QWidget* add = window.findChild<QWidget*>("watchFoldersList.add");
    ASSERT_TRUE(wait && add && rowSwitch(folders[0].id));

    QList<QWidget*> stops = walk();
    EXPECT_LT(stops.indexOf(rowSwitch(folders[0].id)), stops.indexOf(add));
    EXPECT_LT(stops.indexOf(add), stops.indexOf(wait));

    // Written through a separate store object over the same defaults, while the window is open.
    DefaultsWatchFolderStore(store).save(folders);
    window.shownPane()->hide(); // shown again, the list reads the folders afresh
    window.shownPane()->show();
    ASSERT_TRUE(rowSwitch(folders[1].id));
    stops = walk();
    // If the first row's switch is stop 0, its chevron is 1 and its remove button 2, which puts
    // the second row's switch at 3.
    EXPECT_EQ(stops.indexOf(rowSwitch(folders[1].id)) - stops.indexOf(rowSwitch(folders[0].id)), 3)
        << "after the first row's switch, chevron and remove button";
    EXPECT_LT(stops.indexOf(rowSwitch(folders[1].id)), stops.indexOf(add));
    EXPECT_LT(stops.indexOf(add), stops.indexOf(wait));
    // A set drops repeats, so equal sizes mean that no control was visited twice in the round.
    EXPECT_EQ(stops.size(), QSet<QWidget*>(stops.cbegin(), stops.cend()).size()) << "each control once";
}

// Tab from the pane list to the pane's first control, scrolled out of view, brings it into view.
TEST(SettingsWindow, TabFromThePaneListShowsAControlScrolledAway)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    // At 320 high the General pane no longer fits, which gives the area something to scroll.
    window.resize(760, 320);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* area = window.findChild<QScrollArea*>("settings.paneArea");
    ASSERT_TRUE(area);
    // Lets the layout settle first, as the scroll maximum is read on the next line.
    QCoreApplication::processEvents();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_GT(area->verticalScrollBar()->value(), 0);
    window.paneList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.paneList(), Qt::Key_Tab);
    auto* control = window.findChild<QWidget*>("settings.general.theme");
    ASSERT_EQ(QApplication::focusWidget(), control);
    QCoreApplication::processEvents(); // the area follows after its own scroll
    // Put into the viewport's coordinates, the whole control must lie inside the visible
    // rectangle. A control showing only in part fails.
    const QRect shown(control->mapTo(area->viewport(), QPoint()), control->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the control stays out of view";
}

// Keys typed ahead (a busy machine hands them over in one batch, with no turn of the event loop
// between): a Tab right after the arrow that chose a pane goes into that pane, never into the one
// that was shown, whose switches it would reach and flip.
TEST(SettingsWindow, ATabTypedRightAfterAnArrowGoesIntoTheChosenPane)
{
    MemoryDefaultsStore store;
    SettingsWindow window(store, {}, nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window.paneList());
    // Down, Down and Up from General lead to Files, Notifications and Files again, so both
    // directions and a return to an earlier pane are covered.
    for (const auto& [arrow, title] : {std::pair{Qt::Key_Down, "Files & destination"},
                                       std::pair{Qt::Key_Down, "Notifications"}, std::pair{Qt::Key_Up, "Files & destination"}}) {
        QTest::keyClick(window.paneList(), arrow);
        // No events are run after the arrow, so the pending change of pane has to be carried out
        // by the time this Tab moves the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(window.shownPane(), nullptr);
        EXPECT_EQ(window.shownPane()->title().toStdString(), title);
        EXPECT_TRUE(window.shownPane()->isAncestorOf(QApplication::focusWidget()))
            << title << ": the keyboard is on " << QApplication::focusWidget()->objectName().toStdString();
        // Stepping back to the list gives the next arrow the same starting point, and shows that
        // the new pane is linked into the Tab order both ways.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), window.paneList());
    }
}

// Renders a window over an empty store in both colour schemes, with General selected by default
// and Notifications hovered, then compares single pixels with the theme's colours.
TEST(SettingsWindowProof, AFreshStoreAtTwiceTheScaleInBothSchemes)
{
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        SettingsWindow window(store, {}, nullptr);
        // The application's palette, as the snapshot run gives every scene.
        DesignEnvironment::setDesignKitTheme(&window, Snapshotter::proofTheme());
        window.setHover(true, SettingsPane::notifications);
        const std::optional<QByteArray> png = Snapshotter::render(window, dark, 760, 580);
        ASSERT_TRUE(png);
        QDir().mkpath(TESSARY_PROOF_FOLDER);
        // Written before the pixel checks, so the pictures are there to look at when one of them
        // fails.
        Snapshotter::write(png, TESSARY_PROOF_FOLDER, QString("settings-window-%1").arg(dark ? "dark" : "light"));
        const QImage image = QImage::fromData(*png, "PNG");
        // 760 x 580 at twice the scale gives 1520 x 1160 pixels.
        EXPECT_EQ(image.size(), QSize(1520, 1160));
        const ThemedColor colors(Snapshotter::proofTheme(), dark);
        // The hovered row is compared with this colour below, so it must not itself be the fault
        // colour, or a wrong fill could match.
        EXPECT_NE(colors("controlRest"), Color::faultPink());
        // General's row, filled with the accent just inside its right end; the well around it.
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(196, 27))), colors.brand()));
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(4, 27))), colors("well")));
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(196, 43))), colors("well"))); // the 2 between rows
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(196, 91))), colors("controlRest")));
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(196, 59))), colors("well")));
        EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(740, 560))), colors("panel")));
        // Some of General's title in the on-brand ink.
        bool onBrand = false;
        // These are image pixels, twice the window's coordinates: 80 to 140 across is 40 to 70,
        // where the title starts, and 40 to 70 down is 20 to 35, inside the first row. One
        // matching pixel is enough, since the edges of letters blend with the fill.
        for (int x = 80; x < 140 && !onBrand; ++x)
            for (int y = 40; y < 70 && !onBrand; ++y)
                onBrand = near(image.pixelColor(x, y), colors.onBrand(), 24);
        EXPECT_TRUE(onBrand);
    }
}
