/*
 * Checks the JSON form of one watch folder record, its equality, the renewal of its bookmarks and
 * the fixed texts of its enums. Records are parsed from literal text through decode(), or start
 * from sample() and are written and read back. Reading is lenient about optional fields that are
 * absent or null, but a present value of the wrong kind refuses the whole record. Equality has to
 * be exact for the round trips to prove anything, so it has a test of its own.
 */
#include "BrevixCore/WatchFolders/WatchFolder.h"

#include "BrevixCore/Json/JsonText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Bad JSON and a refused record both give nullopt, so a test expecting failure must pass
// well-formed JSON to be sure the record was what failed.
std::optional<WatchFolder> decode(const char* text)
{
    const std::optional<nlohmann::json> json = parseJsonText(QByteArray(text));
    return json ? WatchFolder::fromJson(*json) : std::nullopt;
}

// The two flags and afterwards are set opposite to their defaults, so a field lost in writing or
// reading shows up as a difference. The space in the destination exercises the escaping of file
// URLs.
WatchFolder sample()
{
    WatchFolder folder;
    folder.id = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    folder.folder = "/home/ana/Inbox";
    folder.destination = "/home/ana/Out put";
    folder.settings.quality = 0.8;
    folder.waitUntilStable = false;
    folder.isEnabled = false;
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    return folder;
}

}

TEST(WatchFolderTest, OnlyFolderAndDestinationGiveTheDefaults)
{
    const char* text = R"({"folder":"file:///home/ana/Inbox","destination":"file:///home/ana/Out%20put"})";
    const std::optional<WatchFolder> first = decode(text);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->folder, "/home/ana/Inbox");
    EXPECT_EQ(first->destination, "/home/ana/Out put");
    EXPECT_FALSE(first->id.isNull());
    EXPECT_EQ(first->settings, CompressionSettings());
    EXPECT_TRUE(first->waitUntilStable);
    EXPECT_TRUE(first->isEnabled);
    EXPECT_EQ(first->afterwards, WatchFolder::Afterwards::leaveInPlace);
    EXPECT_FALSE(first->folderBookmark);
    EXPECT_FALSE(first->destinationBookmark);

    const std::optional<WatchFolder> second = decode(text);
    ASSERT_TRUE(second);
    // A record without an id gets a new one at each reading, so the same text read twice gives
    // unequal folders.
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(*first, *second);
}

TEST(WatchFolderTest, NullsReadAsAbsent)
{
    // Null counts as absent only for the optional fields; a null folder is refused in the next
    // test. Plain absolute paths are read as well as file URLs, and the unknown key "extra" is
    // ignored.
    const std::optional<WatchFolder> folder = decode(
        R"({"id":null,"folder":"/a","destination":"/b","settings":null,"waitUntilStable":null,"isEnabled":null,)"
        R"("afterwards":null,"folderBookmark":null,"extra":[1,2]})");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->waitUntilStable);
    EXPECT_TRUE(folder->isEnabled);
    EXPECT_EQ(folder->afterwards, WatchFolder::Afterwards::leaveInPlace);
}

TEST(WatchFolderTest, RecordsThatFailWhole)
{
    // Each case is well-formed JSON with one thing wrong. Optional fields are not replaced by
    // their defaults when malformed, and enum names must match in case: "MoveToDone" is refused
    // where "moveToDone" is read.
    const char* cases[] = {
        R"({"destination":"/b"})",
        R"({"folder":"/a"})",
        R"({"folder":null,"destination":"/b"})",
        R"({"folder":42,"destination":"/b"})",
        R"({"folder":"relative/a","destination":"/b"})",
        R"({"folder":"https://example.org/a","destination":"/b"})",
        R"({"folder":"/a","destination":"/b","id":"not-a-uuid"})",
        R"({"folder":"/a","destination":"/b","afterwards":"moveToTrash"})",
        R"({"folder":"/a","destination":"/b","afterwards":"MoveToDone"})",
        R"({"folder":"/a","destination":"/b","isEnabled":"yes"})",
        R"({"folder":"/a","destination":"/b","settings":{"quality":"high"}})",
        R"({"folder":"/a","destination":"/b","folderBookmark":"%%%"})",
        R"(["/a","/b"])",
    };
    for (const char* text : cases)
        EXPECT_FALSE(decode(text)) << text;
}

TEST(WatchFolderTest, RoundTripKeepsEveryField)
{
    WatchFolder folder = sample();
    nlohmann::json json = folder.toJson();
    // Absent bookmarks are left out rather than written as null: seven keys here, nine once both
    // are set below.
    EXPECT_EQ(json.size(), 7u);
    EXPECT_EQ(json["id"], "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(json["folder"], "file:///home/ana/Inbox");
    EXPECT_EQ(json["afterwards"], "moveToDone");
    EXPECT_EQ(WatchFolder::fromJson(json), folder);

    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Bookmarks are bytes, not text, and must survive JSON unchanged.
    folder.folderBookmark = QByteArray("\x00\x01/home", 7);
    // Present but empty, which must not come back as absent.
    folder.destinationBookmark = QByteArray();
    json = folder.toJson();
    EXPECT_EQ(json.size(), 9u);
    EXPECT_EQ(WatchFolder::fromJson(json), folder);
}

TEST(WatchFolderTest, EqualityTellsAbsentFromEmptyBookmark)
{
    WatchFolder a = sample();
    WatchFolder b = a;
    b.folderBookmark = QByteArray();
    EXPECT_NE(a, b);
    a.folderBookmark = QByteArray();
    EXPECT_EQ(a, b);
}

TEST(WatchFolderTest, RefreshingBookmarksDropsOneThatCannotBeMade)
{
    QTemporaryDir dir;
    // The renewed bookmark is compared with this path byte for byte, so links in the temporary
    // path are resolved beforehand.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("watched"));
    WatchFolder folder = sample();
    folder.folder = root + "/watched";
    folder.destination = root + "/not-there";
    folder.folderBookmark = QByteArray("old");
    folder.destinationBookmark = QByteArray("old");

    // Starting both bookmarks at "old" separates the outcomes: the existing folder's is replaced,
    // while the missing destination's is cleared instead of keeping its stale value.
    const WatchFolder renewed = folder.refreshingBookmarks();
    EXPECT_EQ(renewed.folderBookmark, (root + "/watched").toUtf8());
    EXPECT_FALSE(renewed.destinationBookmark);
    EXPECT_EQ(renewed.settings, folder.settings);
    EXPECT_EQ(renewed.id, folder.id);
}

TEST(WatchFolderTest, TextsAndRawValues)
{
    EXPECT_EQ(WatchFolder::title(WatchFolder::Afterwards::moveToDone), QStringLiteral("Move it to a “Done” folder"));
    EXPECT_EQ(WatchFolder::allAfterwards().size(), 2);
    EXPECT_EQ(WatchFolder::allProblems().first(), WatchFolder::Problem::destinationInsideWatchedFolder);
    EXPECT_EQ(WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder),
              QStringLiteral("This folder is inside, or contains, a folder already being watched. Every picture "
                             "would be compressed twice. Watch one or the other."));

    EXPECT_EQ(WatchFolder::problem("destinationInsideWatchedFolder"), WatchFolder::Problem::destinationInsideWatchedFolder);
    // Only the exact raw name is recognized: a shortened name or a different first letter gives no
    // problem at all.
    for (const char* text : {"destinationInsideWatched", "DestinationInsideWatchedFolder", ""})
        EXPECT_FALSE(WatchFolder::problem(text)) << text;
}
