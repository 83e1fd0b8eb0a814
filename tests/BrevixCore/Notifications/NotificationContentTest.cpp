/*
 * Pins down the exact wording of two notifications, one for a finished batch and one for the
 * digest of a watched folder. The wording tests run tables of counts and byte totals through
 * NotificationContent and compare the title and body as UTF-8 text. Both finished() and
 * watchDigest() return an optional that is empty when nothing was counted, whatever the saving
 * says. The digest tests build their input with entry(), whose folder accounts for the "Photos /
 * Inbox" at the start of each body.
 */
#include "BrevixCore/Notifications/NotificationContent.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NotificationContent, FinishedBatch)
{
    struct Case {
        int count;
        qint64 savedBytes;
        std::optional<int> percent;
        const char* title;
        const char* body;
    };
    // Sizes use decimal units, so 12000 bytes read as 12 KB. An absent percentage drops its part
    // of the body, while a percentage of 0 is still shown. The sign before it is a true minus and
    // not a hyphen, which is why the texts are read as UTF-8.
    const Case cases[] = {
        {1, 1500000, 42, "1 image compressed", "1.5 MB saved · −42%"},
        {25, 12000, std::nullopt, "25 images compressed", "12 KB saved"},
        {2, -300, std::nullopt, "2 images compressed", "Zero KB saved"}, // negative saving reads as none
        {1000, 0, 0, "1000 images compressed", "Zero KB saved · −0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto content = NotificationContent::finished(c.count, c.savedBytes, c.percent);
        ASSERT_TRUE(content);
        EXPECT_EQ(*content, (NotificationContent{QString::fromUtf8(c.title), QString::fromUtf8(c.body), "Show",
                                                 std::nullopt}));
    }
}

TEST(NotificationContent, FinishedWithoutOutputsGivesNothing)
{
    EXPECT_EQ(NotificationContent::finished(0, 5000, 10), std::nullopt);
    EXPECT_EQ(NotificationContent::finished(-3, 5000, std::nullopt), std::nullopt);
}

// The label is made of the last two path components, or the one there is. The third path
// standardizes to /home/me/Photos/Drop first; otherwise ".." would count as a component. The root
// has no component and stands for itself.
TEST(NotificationContent, FolderLabel)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/me/Photos/Inbox", "Photos / Inbox"},
        {"/Users/me/Photos/Inbox/", "Photos / Inbox"},
        {"/home/me/./Photos//Inbox/../Drop", "Photos / Drop"}, // standardised first
        {"/Inbox", "Inbox"},
        {"/a/b", "a / b"},
        {"/", "/"},
    };
    for (const auto& [folder, label] : cases)
        EXPECT_EQ(NotificationContent::folderLabel(folder), label) << folder;
}

namespace {

// The four tallies are passed by position, in the order compressed, failed, kept as smallest, kept
// as animated. The destination stays unset.
WatchDigestEntry entry(int compressed, int failed, int keptSmallest, int keptAnimated, qint64 savedBytes = 0)
{
    WatchDigestEntry e;
    e.folder = "/home/me/Photos/Inbox";
    e.compressed = compressed;
    e.failed = failed;
    e.keptSmallest = keptSmallest;
    e.keptAnimated = keptAnimated;
    e.savedBytes = savedBytes;
    return e;
}

}

TEST(NotificationContent, WatchDigestTitlesAndBodies)
{
    struct Case {
        WatchDigestEntry entry;
        const char* title;
        const char* body;
    };
    // Failures come first: if there are any, the title counts them against the sum of all four
    // tallies, 3 + 2 + 1 + 0 = 6 in the first row. Next come compressed images, with both kept
    // tallies added up as "left as they were". Only without either do the kept images get the
    // title, with a common wording when both kinds occur. Kilobytes are rounded to whole numbers,
    // so 2500 bytes give 3 KB.
    const Case cases[] = {
        {entry(3, 2, 1, 0), "2 of 6 could not be compressed", "Photos / Inbox · the rest were saved"},
        {entry(0, 1, 0, 2), "1 of 3 could not be compressed", "Photos / Inbox · the rest were already fine"},
        {entry(0, 4, 0, 0), "4 of 4 could not be compressed", "Photos / Inbox · nothing was saved"},
        {entry(1, 0, 0, 0, 2500), "1 image compressed", "Photos / Inbox · 3 KB saved"},
        {entry(4, 0, 1, 0, 1234567), "4 images compressed", "Photos / Inbox · 1.2 MB saved · 1 left as it was"},
        {entry(4, 0, 1, 1, 0), "4 images compressed", "Photos / Inbox · Zero KB saved · 2 left as they were"},
        {entry(2, 0, 0, 0, -50), "2 images compressed", "Photos / Inbox · Zero KB saved"},
        {entry(0, 0, 0, 1), "1 animation kept whole", "Photos / Inbox · compressing them would drop their frames"},
        {entry(0, 0, 0, 3), "3 animations kept whole", "Photos / Inbox · compressing them would drop their frames"},
        {entry(0, 0, 1, 0), "1 image was already as small as it gets", "Photos / Inbox · nothing needed changing"},
        {entry(0, 0, 5, 0), "5 images were already as small as they get", "Photos / Inbox · nothing needed changing"},
        {entry(0, 0, 2, 1), "3 images kept as they were", "Photos / Inbox · nothing needed changing"},
        {entry(0, 0, 1, 1), "2 images kept as they were", "Photos / Inbox · nothing needed changing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto content = NotificationContent::watchDigest(c.entry);
        ASSERT_TRUE(content);
        EXPECT_EQ(content->title, QString::fromUtf8(c.title));
        EXPECT_EQ(content->body, QString::fromUtf8(c.body));
        EXPECT_EQ(content->actionTitle, "Show");
    }
}

TEST(NotificationContent, WatchDigestWithNothingTalliedGivesNothing)
{
    EXPECT_EQ(NotificationContent::watchDigest(entry(0, 0, 0, 0, 5000)), std::nullopt);
    // A stray negative tally must not cancel out a real one, nor make up one of its own.
    EXPECT_EQ(NotificationContent::watchDigest(entry(0, 0, 0, -1, 0)), std::nullopt);
    // Added up as they are, −1 and 1 would make 0 and suppress the notification, so each tally has
    // to be raised to zero before the sum.
    const auto content = NotificationContent::watchDigest(entry(0, -1, 1, 0));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->title, "1 image was already as small as it gets");
}

TEST(NotificationContent, WatchDigestRevealsTheDestinationElseTheFolder)
{
    WatchDigestEntry withDestination = entry(1, 0, 0, 0);
    withDestination.destination = "/home/me/Photos/Out";
    // The result is dereferenced without a check because one compressed image is enough to give
    // content.
    EXPECT_EQ(NotificationContent::watchDigest(withDestination)->reveal, "/home/me/Photos/Out");
    EXPECT_EQ(NotificationContent::watchDigest(entry(1, 0, 0, 0))->reveal, "/home/me/Photos/Inbox");
}

TEST(NotificationContent, WatchDigestFromSeparateValuesMatchesTheEntry)
{
    // Folder and destination come first, then the tallies and the saving in the order entry()
    // takes them. Whole results are compared, so the two overloads must agree on what to reveal
    // too.
    const auto fromValues =
        NotificationContent::watchDigest("/home/me/Photos/Inbox", QString("/out"), 4, 0, 1, 0, 1234567);
    WatchDigestEntry e = entry(4, 0, 1, 0, 1234567);
    e.destination = "/out";
    EXPECT_EQ(fromValues, NotificationContent::watchDigest(e));
}

TEST(NotificationContent, WatchDigestCountsDoNotOverflow)
{
    // Four times 2147483647 is 8589934588, beyond a 32-bit int, so the total has to be summed in a
    // wider type.
    const int big = std::numeric_limits<int>::max();
    const auto content = NotificationContent::watchDigest(entry(big, big, big, big));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->title, "2147483647 of 8589934588 could not be compressed");
}
