/*
 * Checks the process-wide id counter, which can be raised by a seed or by the wall clock and must
 * not step back. Its state outlasts each test, so expectations are relative to a value read first.
 */
#include "Platform/FileEvents/EventIdClock.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>
#include <vector>

TEST(EventIdClockTest, SeedingRaisesButNeverLowers)
{
    const quint64 start = EventIdClock::current();
    EventIdClock::seed(start + 1000);
    EXPECT_EQ(EventIdClock::current(), start + 1000);
    EXPECT_EQ(EventIdClock::next(), start + 1001);
    EventIdClock::seed(start + 5);
    EXPECT_EQ(EventIdClock::current(), start + 1001);
    EXPECT_GT(EventIdClock::next(), start + 1001);
}

TEST(EventIdClockTest, IdsFromManyThreadsAreDistinct)
{
    constexpr int perThread = 2000;
    // One list per thread, sized up front, so no lock is needed and the references the threads
    // hold stay valid.
    std::vector<std::vector<quint64>> seen(4);
    std::vector<std::thread> threads;
    for (auto& ids : seen)
        threads.emplace_back([&ids] {
            for (int i = 0; i < perThread; ++i)
                ids.push_back(EventIdClock::next());
        });
    for (auto& thread : threads)
        thread.join();
    QSet<quint64> all;
    for (const auto& ids : seen) {
        for (size_t i = 1; i < ids.size(); ++i)
            EXPECT_LT(ids[i - 1], ids[i]);
        for (quint64 id : ids)
            all.insert(id);
    }
    // A repeated id would collapse in the set and leave fewer than 8000.
    EXPECT_EQ(all.size(), 4 * perThread);
}

TEST(EventIdClockTest, NowFollowsTheWallClockWithoutGoingBack)
{
    const quint64 wall = EventIdClock::wallMicros();
    const quint64 now = EventIdClock::now();
    // An earlier seed may have put the clock ahead of the wall, hence not an equality.
    EXPECT_GE(now, wall);
    const quint64 next = EventIdClock::nextNow();
    EXPECT_GT(next, now);
    EXPECT_GE(EventIdClock::now(), next);
}
