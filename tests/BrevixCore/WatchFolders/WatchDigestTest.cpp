/*
 * Exercises the digest that gathers watch folder events by folder id and turns them into
 * notifications once a folder has gone quiet. Recording adds to the folder's entry in pending;
 * draining hands out the content and removes the entry. The tests pass in the times themselves as
 * offsets from a fixed start, so nothing here waits on a real clock.
 */
#include "BrevixCore/WatchFolders/WatchDigest.h"

#include <gtest/gtest.h>

namespace {

const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
const QUuid first = QUuid::fromString(QStringLiteral("11111111-1111-4111-8111-111111111111"));
const QUuid second = QUuid::fromString(QStringLiteral("22222222-2222-4222-8222-222222222222"));

}

TEST(WatchDigestTest, NegativeSavingCountsTheFileOnly)
{
    WatchDigest digest;
    digest.recordCompressed(first, "/p/In", QString("/p/Out"), 500, t0);
    // A file that grew adds nothing to the total rather than lowering it: the count goes to 2
    // while the saving stays at 500, not -400.
    digest.recordCompressed(first, "/p/In", QString("/p/Out"), -900, t0);
    EXPECT_EQ(digest.pending.value(first).compressed, 2);
    EXPECT_EQ(digest.pending.value(first).savedBytes, 500);
}

TEST(WatchDigestTest, AnEntryWaitsForFourQuietSeconds)
{
    WatchDigest digest;
    digest.recordCompressed(first, "/p/In", std::nullopt, 10, t0);
    digest.recordFailure(first, "/p/In", QString("/p/Out"), t0.addSecs(3));
    // The failure at 3 s restarted the wait, so at 4 s the entry has been quiet for only 1 s and
    // at 6.999 s for 3.999 s.
    EXPECT_TRUE(digest.drainSettled(t0.addSecs(4)).isEmpty());
    EXPECT_TRUE(digest.hasEntry(first));
    EXPECT_TRUE(digest.drainSettled(t0.addMSecs(6999)).isEmpty());

    const QList<NotificationContent> drained = digest.drainSettled(t0.addSecs(7)); // exactly 4 s: due
    ASSERT_EQ(drained.size(), 1);
    EXPECT_EQ(drained.first().reveal, "/p/Out"); // the later destination counts
    EXPECT_FALSE(digest.hasEntry(first));
    EXPECT_TRUE(digest.isEmpty());
}

TEST(WatchDigestTest, DrainsLongestQuietFirst)
{
    WatchDigest digest;
    digest.recordCompressed(first, "/p/A", std::nullopt, 1, t0.addSecs(2));
    digest.recordCompressed(second, "/p/B", std::nullopt, 1, t0);
    digest.recordCompressed(QUuid::createUuid(), "/p/C", std::nullopt, 1, t0.addSecs(9));

    // At 10 s, B has been quiet for 10 s, A for 8 s and C for 1 s, so B comes before A and C stays
    // pending.
    const QList<NotificationContent> settled = digest.drainSettled(t0.addSecs(10));
    ASSERT_EQ(settled.size(), 2);
    EXPECT_EQ(settled[0].reveal, "/p/B");
    EXPECT_EQ(settled[1].reveal, "/p/A");
    EXPECT_EQ(digest.pending.size(), 1);

    digest.recordCompressed(second, "/p/B", std::nullopt, 1, t0.addSecs(8));
    // A full drain ignores the quiet time but keeps the order: B, last heard at 8 s, precedes C at
    // 9 s.
    const QList<NotificationContent> all = digest.drain();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].reveal, "/p/B");
    EXPECT_TRUE(digest.isEmpty());
    EXPECT_TRUE(digest.drain().isEmpty());
}

TEST(WatchDigestTest, KeptOriginalsCountByReason)
{
    WatchDigest digest;
    // The flag picks the counter: true adds to keptAnimated, false to keptSmallest. Kept files
    // alone are enough for a notification.
    digest.recordKept(first, "/p/In", std::nullopt, true, t0);
    digest.recordKept(first, "/p/In", std::nullopt, false, t0.addSecs(1));
    const WatchDigest::Entry entry = digest.pending.value(first);
    EXPECT_EQ(entry.keptAnimated, 1);
    EXPECT_EQ(entry.keptSmallest, 1);
    EXPECT_EQ(entry.compressed + entry.failed, 0);
    EXPECT_EQ(entry.lastEventAt, t0.addSecs(1));
    EXPECT_EQ(digest.drain().size(), 1);
}
