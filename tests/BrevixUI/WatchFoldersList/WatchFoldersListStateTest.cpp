// The list's flows over a real preferences store and real folders: what is added, refused,
// stored and shown, and that nothing the user owns is touched.
#include "BrevixUI/WatchFoldersList/WatchFoldersListState.h"

#include "FakePanels.h"

#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/WatchFolders/WatchFolderLayout.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Panel = WatchFolderPanels::Panel;
using Choice = WatchFolderPanels::Choice;

// Runs the state against one shared defaults object, so a test can save through the store, load
// through the state and then read back what was written. Members are built in the order declared
// and destroyed in reverse: the stores need the defaults, and the state needs everything above it,
// so it must stay last.
class WatchFoldersListStateTest : public ::testing::Test {
protected:
    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // directory of its own.
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    DefaultsWatchFolderStore store{defaults};
    DefaultsCustomPresetStore presets{defaults};
    FakePanels panels;
    // Collects the container paths handed to the state's callback, in call order, so a test can
    // check both which folder got the badge and how often.
    QStringList badged;
    WatchFoldersListState state{store, presets, WatchDefaults(defaults), panels,
                                [this](const QString& container) { badged << container; }};

    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Creates missing parents too and accepts a folder that already exists, so tests can call it
    // in any order and use the returned absolute path directly.
    QString makeFolder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    // Only builds a value, with bookmarks refreshed; nothing reaches the store until the test
    // passes it to save. Folders that should be found on disk have to be made before this call.
    WatchFolder stored(const QString& watched, const QString& destination, bool enabled = true) const
    {
        WatchFolder folder;
        folder.id = QUuid::createUuid();
        folder.folder = watched;
        folder.destination = destination;
        folder.isEnabled = enabled;
        return folder.refreshingBookmarks();
    }
    // Scripts the panels: one entry for each panel in the order they open, with an empty entry
    // standing for a cancelled panel. Assigning replaces the whole queue, so answers left from an
    // earlier script can't leak into the next.
    void answer(const QList<std::optional<Choice>>& choices)
    {
        panels.answers.assign(choices.begin(), choices.end());
    }
    static std::optional<Choice> pick(const QString& folder, bool makesLayout = false)
    {
        return Choice{folder, makesLayout};
    }
};

TEST_F(WatchFoldersListStateTest, AnEmptyStoreListsNothingAndNoNotices)
{
    state.load();
    EXPECT_TRUE(state.folders().isEmpty());
    EXPECT_TRUE(state.refusedOnLoad().isEmpty());
    EXPECT_TRUE(state.unreachableOnLoad().isEmpty());
    EXPECT_FALSE(state.rejection());
}

TEST_F(WatchFoldersListStateTest, TheLayoutBoxReusesAnExistingWatchFolderSetsTheBadgeAgainAndAddsOneFolder)
{
    makeFolder(QStringLiteral("Place/Watch Folder/Watch"));
    makeFolder(QStringLiteral("Place/Watch Folder/Compressed"));
    // The state was constructed before these two values were set, so the checks on waiting and on
    // what happens afterwards pass only if the defaults are read later than construction.
    defaults.setBool(DefaultsKeys::watchWaitUntilStable, false);
    defaults.setString(DefaultsKeys::watchAfterwards, QStringLiteral("moveToDone"));
    state.load();
    // The announcer is shared by the whole class rather than owned by this store, so the spy is
    // attached after loading to count only what the addition causes.
    QSignalSpy stored(&WatchFolderStore::announcer(), &WatchFolderStore::Announcer::watchFoldersDidChange);
    answer({pick(path(QStringLiteral("Place")), true)});

    state.addFolder(std::nullopt);

    // With the box ticked, a single panel is enough: both the watched folder and the destination
    // follow from the chosen place.
    EXPECT_EQ(panels.panelsAsked(), QList<Panel>{Panel::place});
    ASSERT_EQ(state.folders().size(), 1);
    const WatchFolder& added = state.folders().first();
    EXPECT_EQ(added.folder, path(QStringLiteral("Place/Watch Folder/Watch")));
    EXPECT_EQ(added.destination, path(QStringLiteral("Place/Watch Folder/Compressed")));
    EXPECT_TRUE(added.isEnabled);
    EXPECT_FALSE(added.waitUntilStable);
    EXPECT_EQ(added.afterwards, WatchFolder::Afterwards::moveToDone);
    EXPECT_EQ(added.settings, CompressionSettings{});
    EXPECT_TRUE(added.folderBookmark && added.destinationBookmark);
    EXPECT_EQ(badged, QStringList{path(QStringLiteral("Place/Watch Folder"))});
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(store.load().folders, state.folders());
}

TEST_F(WatchFoldersListStateTest, SomethingElseInTheLayoutsPlaceIsNamedAndNothingIsAdded)
{
    const struct {
        const char* file;
        const char* named;
    } cases[] = {{"A/Watch Folder", "Watch Folder"}, {"B/Watch Folder/Compressed", "Compressed"}};
    for (const auto& c : cases) {
        const QString file = path(QString::fromUtf8(c.file));
        // Makes only the parents of the blocking file. For "A/Watch Folder" that is just "A"; for
        // "B/Watch Folder/Compressed" the container exists as well, and the clash comes one level
        // deeper.
        QDir().mkpath(QFileInfo(file).path());
        // The temporary QFile closes at the end of the statement and leaves an empty file behind,
        // which is all that is needed to block a folder of the same name.
        QFile(file).open(QIODevice::WriteOnly);
        // Takes the first part of the relative path as the chosen place, so "B/Watch
        // Folder/Compressed" gives "B".
        const QString place = path(QString::fromUtf8(c.file).section(QLatin1Char('/'), 0, 0));
        answer({pick(place, true)});
        state.addFolder(std::nullopt);
        EXPECT_EQ(state.rejection(), QStringLiteral("There is already a file called “") + QString::fromUtf8(c.named)
                                         + QStringLiteral("” there, so the folder couldn’t be made."));
        EXPECT_TRUE(state.folders().isEmpty());
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    // The badge has to wait until the whole layout is there: in the second case the container
    // itself exists, yet it must not be marked.
    EXPECT_TRUE(badged.isEmpty());
    EXPECT_TRUE(store.decode().isEmpty());
}

TEST_F(WatchFoldersListStateTest, ALayoutThatCannotBeMadeSaysSo)
{
    // A place under a plain file: no folder can be made there, whoever runs the test.
    QFile(path(QStringLiteral("plain"))).open(QIODevice::WriteOnly);
    answer({pick(path(QStringLiteral("plain/place")), true)});
    state.addFolder(std::nullopt);
    // Expects the general message and not the one that names a file, because the obstacle is above
    // the chosen place and doesn't carry one of the layout's own names.
    EXPECT_EQ(state.rejection(), WatchFoldersListState::cannotMakeFolders());
    EXPECT_TRUE(state.folders().isEmpty());
    EXPECT_TRUE(badged.isEmpty());
}

TEST_F(WatchFoldersListStateTest, ALayoutInsideAWatchedFolderIsMadeThenRefusedAsAnOverlap)
{
    const QString watched = makeFolder(QStringLiteral("Photos"));
    store.save({stored(watched, makeFolder(QStringLiteral("Out")))});
    state.load();
    // The chosen place is the watched folder itself, so both halves of the new layout land inside
    // it.
    answer({pick(watched, true)});

    state.addFolder(std::nullopt);

    // The store's check looks at the destination first: "Compressed" lands inside "Photos" too.
    EXPECT_EQ(state.rejection(), WatchFolder::message(WatchFolder::Problem::destinationInsideAnotherWatchedFolder));
    EXPECT_EQ(state.folders().size(), 1);
    // The refusal comes after the folders are made and the badge is set, and neither is undone.
    // Only the list stays as it was.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Photos/Watch Folder/Compressed"))).isDir());
    EXPECT_EQ(badged.size(), 1);
}

TEST_F(WatchFoldersListStateTest, WithoutTheBoxTheFolderAndDestinationAreAskedForAndThePlaceIsNotUsed)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    const QString out = makeFolder(QStringLiteral("Out"));
    // The first answer has the box off, so its folder is dropped and the next two answers supply
    // the watched folder and the destination. "Elsewhere" is never created by the test, which lets
    // the last check show that the flow didn't create it either.
    answer({pick(path(QStringLiteral("Elsewhere")), false), pick(watched), pick(out)});
    state.addFolder(std::nullopt);
    EXPECT_EQ(panels.panelsAsked(), (QList<Panel>{Panel::place, Panel::folderToWatch, Panel::destination}));
    ASSERT_EQ(state.folders().size(), 1);
    EXPECT_EQ(state.folders().first().folder, watched);
    EXPECT_EQ(state.folders().first().destination, out);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Elsewhere"))));
}

TEST_F(WatchFoldersListStateTest, CancellingAnyPanelAddsNothingAndLeavesNoNotice)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    // Each script cancels one panel later than the one before, so every point at which the flow
    // can be left is covered.
    const QList<QList<std::optional<Choice>>> scripts{
        {std::nullopt},
        {pick(path(QStringLiteral("P")), false), std::nullopt},
        {pick(path(QStringLiteral("P")), false), pick(watched), std::nullopt},
    };
    for (const auto& script : scripts) {
        answer(script);
        state.addFolder(std::nullopt);
        EXPECT_TRUE(state.folders().isEmpty());
        EXPECT_FALSE(state.rejection());
    }
    // Stricter than checking for an empty list: a cancelled addition must not write to the
    // defaults at all, not even a list with nothing in it.
    EXPECT_FALSE(defaults.hasStoredValue(DefaultsWatchFolderStore::key));
}

TEST_F(WatchFoldersListStateTest, PlaceProblemsRefuseTheAdditionAndTheRejectionLastsUntilTheNextAttempt)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    const QString other = makeFolder(QStringLiteral("Other"));
    store.save({stored(other, makeFolder(QStringLiteral("OtherOut"))),
                stored(makeFolder(QStringLiteral("Off")), makeFolder(QStringLiteral("OffOut")), false)});
    state.load();
    const struct {
        QString watched;
        QString destination;
        std::optional<WatchFolder::Problem> problem;
    } cases[] = {
        {watched, watched, WatchFolder::Problem::destinationInsideWatchedFolder},
        {watched, makeFolder(QStringLiteral("In/Out")), WatchFolder::Problem::destinationInsideWatchedFolder},
        {watched, makeFolder(QStringLiteral("Other/Out")), WatchFolder::Problem::destinationInsideAnotherWatchedFolder},
        {other, makeFolder(QStringLiteral("Out2")), WatchFolder::Problem::overlapsAnotherWatchedFolder},
        {makeFolder(QStringLiteral("Other/Deeper")), makeFolder(QStringLiteral("Out3")),
         WatchFolder::Problem::overlapsAnotherWatchedFolder},
        // Against a switched-off folder nothing clashes.
        {path(QStringLiteral("Off")), makeFolder(QStringLiteral("Out4")), std::nullopt},
    };
    // All rows share one state, so an accepted folder would count against the rows after it. The
    // single accepted row is last, and every refused row is therefore checked against the same two
    // stored folders.
    for (const auto& c : cases) {
        const qsizetype before = state.folders().size();
        answer({pick(path(QStringLiteral("P"))), pick(c.watched), pick(c.destination)});
        state.addFolder(std::nullopt);
        if (c.problem) {
            EXPECT_EQ(state.rejection(), WatchFolder::message(*c.problem)) << c.watched.toStdString();
            EXPECT_EQ(state.folders().size(), before);
        } else {
            EXPECT_FALSE(state.rejection());
            // The accepted row adds a second entry with the same path as the switched-off one.
            // Paths are thus not unique in the list, and entries have to be told apart by ID.
            EXPECT_EQ(state.folders().size(), before + 1);
        }
    }

    // A rejection outlives edits and removals, and goes when the next addition starts.
    answer({pick(path(QStringLiteral("P"))), pick(watched), pick(watched)});
    state.addFolder(std::nullopt);
    ASSERT_TRUE(state.rejection());
    WatchFolder edited = state.folders().first();
    edited.waitUntilStable = !edited.waitUntilStable;
    state.write(edited);
    state.stopWatching(state.folders().last().id);
    EXPECT_TRUE(state.rejection());
    // Cancelling at the first panel is enough to clear the old rejection, so the clearing belongs
    // to the start of an attempt and not to its success.
    answer({std::nullopt});
    state.addFolder(std::nullopt);
    EXPECT_FALSE(state.rejection());
}

TEST_F(WatchFoldersListStateTest, ScreenshotsStartTheFolderToWatchPanelThere)
{
    answer({pick(makeFolder(QStringLiteral("Shots"))), pick(makeFolder(QStringLiteral("Out")))});
    // Two answers suffice, because passing a start folder skips the place panel and with it the
    // layout box.
    state.addFolder(path(QStringLiteral("Start")));
    EXPECT_EQ(panels.panelsAsked(), (QList<Panel>{Panel::folderToWatch, Panel::destination}));
    EXPECT_EQ(panels.asked.first().startFolder, path(QStringLiteral("Start")));
    // The start folder is meant for the first panel only; the destination panel gets none.
    EXPECT_FALSE(panels.asked.last().startFolder);
    EXPECT_EQ(state.folders().size(), 1);
}

TEST_F(WatchFoldersListStateTest, ARefusedStoredFolderIsANoticeOnlyAndStaysStoredAfterTheListedOnes)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    const WatchFolder kept = stored(watched, makeFolder(QStringLiteral("Out")));
    const WatchFolder clash = stored(makeFolder(QStringLiteral("In/Sub")), makeFolder(QStringLiteral("Out2")));
    const WatchFolder later = stored(makeFolder(QStringLiteral("Else")), makeFolder(QStringLiteral("Out3")));
    // Saving doesn't check for clashes, so the nested "In/Sub" goes into the store as it is and is
    // refused only when the state loads.
    store.save({kept, clash, later});
    state.load();
    ASSERT_EQ(state.refusedOnLoad().size(), 1);
    EXPECT_EQ(state.folders(), (QList<WatchFolder>{kept, later}));
    EXPECT_EQ(WatchFoldersListState::refusedText(state.refusedOnLoad().first()),
              QStringLiteral("“Sub” was switched off. ")
                  + WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder));

    state.stopWatching(later.id);
    // Removing a listed folder writes the list back, and the refused one has to be written with
    // it. If only the listed folders were saved, this edit would silently delete the user's stored
    // entry.
    EXPECT_EQ(store.decode(), (QList<WatchFolder>{kept, clash}));
    EXPECT_EQ(state.refusedOnLoad().size(), 1);
}

TEST_F(WatchFoldersListStateTest, SwitchingAFolderOnThatWouldClashKeepsItOffAndSaysWhy)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    const WatchFolder running = stored(watched, makeFolder(QStringLiteral("Out")));
    const WatchFolder off = stored(makeFolder(QStringLiteral("In/Sub")), makeFolder(QStringLiteral("Out2")), false);
    // The switched-off folder comes first, which is the harder order. Where two stored folders
    // clash, as in the test above, the later one is refused on load, so storing this one as on
    // could cost the running folder its place.
    store.save({off, running});
    state.load();
    // Keeps the raw stored bytes, so that the comparison after the refused switch catches any
    // change to the stored data and not just a different list.
    const std::optional<QByteArray> before = defaults.dataValue(DefaultsWatchFolderStore::key);

    WatchFolder on = off;
    on.isEnabled = true;
    state.write(on);

    EXPECT_EQ(state.rejection(), WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder));
    EXPECT_FALSE(state.folders().first().isEnabled);
    EXPECT_EQ(defaults.dataValue(DefaultsWatchFolderStore::key), before);
    // The store still keeps the running folder on its next load.
    EXPECT_TRUE(store.load().refused.isEmpty());

    // Other edits are stored as they come, unchecked.
    WatchFolder waits = off;
    // Made from the switched-off original and not from the refused copy, so only the waiting
    // option differs from what is stored.
    waits.waitUntilStable = false;
    state.write(waits);
    EXPECT_EQ(store.decode().first(), waits);
}

TEST_F(WatchFoldersListStateTest, AnUnreachableFolderIsChosenAgainKeepingEverythingButItsPlace)
{
    const QString gone = makeFolder(QStringLiteral("Gone"));
    WatchFolder lost = stored(gone, makeFolder(QStringLiteral("Out")));
    lost.settings.quality = 0.42;
    const WatchFolder offAndGone = stored(makeFolder(QStringLiteral("AlsoGone")), path(QStringLiteral("Out")), false);
    const WatchFolder unbookmarked = [&] {
        WatchFolder folder = stored(path(QStringLiteral("NeverThere")), path(QStringLiteral("Out")));
        // Without a bookmark this folder gets no notice, although it is switched on and its path
        // was never created.
        folder.folderBookmark.reset();
        return folder;
    }();
    const WatchFolder running = stored(makeFolder(QStringLiteral("Running")), makeFolder(QStringLiteral("Out5")));
    store.save({lost, offAndGone, unbookmarked, running});
    // The folders are deleted only after their values were built and saved, which leaves a stored
    // entry whose folder has since gone, as after a move or a removed drive.
    QDir(gone).removeRecursively();
    QDir(path(QStringLiteral("AlsoGone"))).removeRecursively();
    state.load();
    // One of the four qualifies. "AlsoGone" is switched off, "NeverThere" has no bookmark and
    // "Running" still exists, which leaves "Gone".
    ASSERT_EQ(state.unreachableOnLoad().size(), 1);
    EXPECT_EQ(state.unreachableOnLoad().first().id, lost.id);
    EXPECT_EQ(WatchFoldersListState::unreachableText(lost),
              QStringLiteral("“Gone” can’t be reached, so nothing in it is being watched. It may have been moved, "
                             "renamed, or be on a drive that isn’t connected."));

    // A folder that clashes is refused and the old one stays.
    answer({pick(path(QStringLiteral("Running")))});
    // One answer is enough here: choosing again asks for the watched folder and leaves the
    // destination alone. The new place still goes through the clash check against the other
    // folders.
    state.chooseAgain(lost.id);
    EXPECT_EQ(state.rejection(), WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder));
    EXPECT_EQ(state.folders().first(), lost);

    const QString moved = makeFolder(QStringLiteral("Moved"));
    answer({pick(moved)});
    state.chooseAgain(lost.id);
    EXPECT_FALSE(state.rejection());
    // The replacement keeps its position as well as its ID, so the folder is still first in the
    // list and in the store.
    const WatchFolder& now = state.folders().first();
    EXPECT_EQ(now.id, lost.id);
    EXPECT_EQ(now.folder, moved);
    EXPECT_EQ(now.destination, lost.destination);
    EXPECT_EQ(now.settings, lost.settings);
    EXPECT_TRUE(now.folderBookmark);
    // The notice goes at once with a successful choice, without another load.
    EXPECT_TRUE(state.unreachableOnLoad().isEmpty());
    EXPECT_EQ(store.decode().first(), now);
}

TEST_F(WatchFoldersListStateTest, StopWatchingAsksFirstRemovesOnlyThatFolderAndTouchesNothingOnDisk)
{
    const QString watched = makeFolder(QStringLiteral("In"));
    QFile(watched + QStringLiteral("/picture.png")).open(QIODevice::WriteOnly);
    const WatchFolder first = stored(watched, makeFolder(QStringLiteral("Out")));
    const WatchFolder second = stored(makeFolder(QStringLiteral("Two")), makeFolder(QStringLiteral("Out2")));
    store.save({first, second});
    state.load();

    panels.confirms = false;
    // Declining leaves the list alone. The confirmation is given the folder's name, "In", and not
    // its full path.
    state.requestRemoval(first.id);
    EXPECT_EQ(panels.confirmations, QStringList{QStringLiteral("In")});
    EXPECT_EQ(state.folders().size(), 2);

    panels.confirms = true;
    state.requestRemoval(first.id);
    EXPECT_EQ(state.folders(), QList<WatchFolder>{second});
    EXPECT_EQ(store.decode(), QList<WatchFolder>{second});
    // Removal ends the watching only: the picture and the destination folder must both outlive the
    // entry.
    EXPECT_TRUE(QFileInfo::exists(watched + QStringLiteral("/picture.png")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Out"))).isDir());
}

}
