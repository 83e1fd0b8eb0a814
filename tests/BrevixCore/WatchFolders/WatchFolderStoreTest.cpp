/*
 * Checks how a list of watch folders is read, judged and saved, using defaults kept in memory and
 * real directories in a temporary one. Tests either put raw values under the store's key or go
 * through save(), then compare what comes back. load() and validate() split the list into accepted
 * folders and refused ones paired with their problem, while decode() returns the stored records
 * without judging them. The fixture also counts change announcements, so a test can tell a call
 * that announced from one that did not.
 */
#include "BrevixCore/WatchFolders/WatchFolderStore.h"

#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/FileEvents/EventIdClock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Problem = WatchFolder::Problem;

class WatchFolderStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory may itself lie behind a symbolic link. Resolving it first leaves
        // no links in the built paths except those a test creates.
        root = QFileInfo(dir.path()).canonicalFilePath();
        for (const char* path : {"A/B", "A/out", "C", "out", "out2"})
            QDir(root).mkpath(path);
        // The announcer is reached without a store and can outlive the test. With context as
        // receiver, Qt drops the connection when the fixture is destroyed, so the lambda never
        // runs with a dangling this.
        QObject::connect(&WatchFolderStore::announcer(), &WatchFolderStore::Announcer::watchFoldersDidChange,
                         &context, [this] { ++announced; });
    }

    // Every call gives a new id, so two calls with the same arguments make unequal records; keep
    // the result in a variable to compare it later. Paths are joined as plain text, which lets a
    // test pass links, ".." or places that do not exist.
    WatchFolder folder(const QString& watched, const QString& destination, bool enabled = true) const
    {
        WatchFolder f;
        f.id = QUuid::createUuid();
        f.folder = root + "/" + watched;
        f.destination = root + "/" + destination;
        f.isEnabled = enabled;
        return f;
    }

    QTemporaryDir dir;
    QString root;
    MemoryDefaultsStore defaults;
    // Declared after defaults because members are initialized in order and the store is built on
    // it.
    DefaultsWatchFolderStore store{defaults};
    QObject context;
    int announced = 0;
};

TEST_F(WatchFolderStoreTest, UnreadableStoredValuesLoadAsNothing)
{
    EXPECT_EQ(store.load(), WatchFolderStore::Loaded());
    defaults.setString(DefaultsWatchFolderStore::key, "[]");
    EXPECT_EQ(store.load(), WatchFolderStore::Loaded());
    // An object where an array belongs, text that is no JSON, and no bytes at all.
    for (const char* data : {"{\"folder\":\"/a\"}", "not json", ""}) {
        defaults.setData(DefaultsWatchFolderStore::key, data);
        EXPECT_EQ(store.load(), WatchFolderStore::Loaded()) << data;
    }
}

TEST_F(WatchFolderStoreTest, UnreadableElementsAreSkippedInOrder)
{
    const WatchFolder a = folder("A", "out");
    const WatchFolder c = folder("C", "out2");
    // The middle element has no destination, so it alone is dropped and its neighbours keep their
    // order.
    nlohmann::json array = nlohmann::json::array({a.toJson(), {{"folder", "/x"}}, c.toJson()});
    defaults.setData(DefaultsWatchFolderStore::key, QByteArray::fromStdString(array.dump()));
    EXPECT_EQ(store.load().folders, (QList<WatchFolder>{a, c}));
    EXPECT_EQ(announced, 0);
}

TEST_F(WatchFolderStoreTest, DestinationInItsOwnWatchedFolderIsRefused)
{
    // The refusal must not depend on how outputs are named: a suffix that keeps them apart from
    // the originals does not make the place acceptable.
    for (NamingRule::Style style : {NamingRule::Style::original, NamingRule::Style::suffix}) {
        WatchFolder self = folder("A", "A");
        self.settings.naming.style = style;
        EXPECT_EQ(self.checkPlaces(), Problem::destinationInsideWatchedFolder);
        WatchFolder below = folder("A", "A/out");
        below.settings.naming.style = style;
        EXPECT_EQ(below.checkPlaces(), Problem::destinationInsideWatchedFolder);
    }
    EXPECT_FALSE(folder("A", "out").checkPlaces());
}

TEST_F(WatchFolderStoreTest, EarlierOfTwoOverlappingFoldersIsKept)
{
    const WatchFolder a = folder("A", "out");
    const WatchFolder b = folder("A/B", "out2");
    // The list is judged front to back, each folder against those kept before it. Here A is kept
    // and A/B lies inside it; in the reversed list A/B is kept and A is refused for containing it.
    EXPECT_EQ(WatchFolderStore::validate({a, b}),
              (WatchFolderStore::Loaded{{a}, {{b, Problem::overlapsAnotherWatchedFolder}}}));
    EXPECT_EQ(WatchFolderStore::validate({b, a}),
              (WatchFolderStore::Loaded{{b}, {{a, Problem::overlapsAnotherWatchedFolder}}}));
}

TEST_F(WatchFolderStoreTest, DisabledFoldersAndSharedDestinationsPass)
{
    // A/B lies inside A and comes first, yet being disabled it does not block A. All three records
    // also share one destination.
    const WatchFolder off = folder("A/B", "out", false);
    const WatchFolder a = folder("A", "out");
    const WatchFolder c = folder("C", "out");
    EXPECT_EQ(WatchFolderStore::validate({off, a, c}).folders, (QList<WatchFolder>{off, a, c}));
}

TEST_F(WatchFolderStoreTest, OnlyEachFolderOwnDestinationIsTestedAgainstEarlierOnes)
{
    const WatchFolder o = folder("C", "A/out");
    const WatchFolder w = folder("A", "out");
    // When o is judged nothing precedes it, and w's own destination lies outside C, so both pass
    // although o writes into A. With w first, o's destination A/out falls inside a folder already
    // kept.
    EXPECT_EQ(WatchFolderStore::validate({o, w}).folders, (QList<WatchFolder>{o, w}));
    EXPECT_EQ(WatchFolderStore::validate({w, o}),
              (WatchFolderStore::Loaded{{w}, {{o, Problem::destinationInsideAnotherWatchedFolder}}}));
}

TEST_F(WatchFolderStoreTest, PlacesCompareInCanonicalForm)
{
    ASSERT_TRUE(QFile::link(root + "/A", root + "/alias"));
    const WatchFolder a = folder("A", "out");
    // Resolves to A itself: alias leads to A, and "B/.." cancels out.
    const WatchFolder viaLink = folder("alias/B/..", "out2");
    EXPECT_EQ(viaLink.check({a}), Problem::overlapsAnotherWatchedFolder);
    // "new/sub" does not exist, so only the part of the path that does can be resolved; the result
    // still lies inside A.
    EXPECT_EQ(folder("C", "alias/new/sub").check({a}), Problem::destinationInsideAnotherWatchedFolder);
    EXPECT_FALSE(viaLink.check({viaLink})); // itself, by id
}

TEST_F(WatchFolderStoreTest, SaveMarksNewFoldersOnceAndAnnounces)
{
    WatchWatermarks marks(defaults);
    const WatchFolder a = folder("A", "out");
    EventIdClock::next();
    store.save({a});
    const std::optional<quint64> first = marks.mark(a.id);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, EventIdClock::current());
    EXPECT_EQ(announced, 1);

    // Moves the clock past the first mark, so marking a again on the second save would show as a
    // changed value.
    EventIdClock::next();
    const WatchFolder c = folder("C", "out2");
    store.save({a, c});
    EXPECT_EQ(marks.mark(a.id), first);
    EXPECT_EQ(marks.mark(c.id), EventIdClock::current());
    EXPECT_EQ(store.decode(), (QList<WatchFolder>{a, c}));
    EXPECT_EQ(announced, 2);
}

TEST_F(WatchFolderStoreTest, SaveWritesRefusedFoldersAndLoadReportsThem)
{
    const WatchFolder self = folder("A", "A/out");
    // Saving does not filter: the refused folder stays stored, and the verdict is reached afresh
    // on loading.
    store.save({self});
    EXPECT_EQ(store.load(), (WatchFolderStore::Loaded{{}, {{self, Problem::destinationInsideWatchedFolder}}}));
    EXPECT_EQ(store.decode().size(), 1);
}

TEST_F(WatchFolderStoreTest, UpdateBookmarksTakesOnlyRenewedOnes)
{
    WatchFolder a = folder("A", "out");
    a.folderBookmark = QByteArray("old-a");
    a.destinationBookmark = QByteArray("old-out");
    const WatchFolder c = folder("C", "out2");
    store.save({a, c});
    announced = 0;

    // Nothing to store: the first record carries the bookmarks already saved, and the second has
    // an id the list does not know.
    store.updateBookmarks({a, folder("elsewhere", "out")});
    EXPECT_EQ(announced, 0);

    WatchFolder renewed = a;
    renewed.folder = root + "/moved"; // only the bookmarks are taken
    renewed.folderBookmark = QByteArray("new-a");
    renewed.destinationBookmark.reset(); // never clears a stored one
    WatchFolder later = renewed;
    later.folderBookmark = QByteArray("newer-a");
    // Two records with one id are applied in order, so "old-a" ends as "newer-a", with a single
    // announcement for the whole call.
    store.updateBookmarks({renewed, later});

    WatchFolder expected = a;
    expected.folderBookmark = QByteArray("newer-a");
    EXPECT_EQ(store.decode(), (QList<WatchFolder>{expected, c}));
    EXPECT_EQ(announced, 1);
}

}
