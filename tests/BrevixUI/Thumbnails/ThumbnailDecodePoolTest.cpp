#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"

#include "support/WaitFor.h"

#include <QMutex>
#include <QStringList>

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <thread>

namespace {

// A gate the test opens; work waiting on it holds its thread meanwhile.
struct Gate {
    std::latch open {1};
    std::atomic<bool> entered {false};
};

struct Log {
    QMutex mutex;
    QStringList entries;
    void add(const QString& entry)
    {
        QMutexLocker lock(&mutex);
        entries.append(entry);
    }
    QStringList all()
    {
        QMutexLocker lock(&mutex);
        return entries;
    }
};

ThumbnailWork work(int id, std::function<void(const DecodeAdmission&)> run,
                   std::shared_ptr<std::atomic<bool>> withdrawn = nullptr)
{
    return ThumbnailWork {ThumbnailJobKey {1, id, 0}, std::move(withdrawn), std::move(run)};
}

ThumbnailWork logged(int id, const QString& name, Log& log)
{
    return work(id, [&log, name](const DecodeAdmission&) { log.add(name); });
}

ThumbnailWork held(int id, Gate& gate)
{
    return work(id, [&gate](const DecodeAdmission&) {
        gate.entered = true;
        gate.open.wait();
    });
}

TEST(ThumbnailDecodePool, RunsTheNewestAskFirstAndSkipsReplacedAndWithdrawnWork)
{
    Log log;
    Gate gate;
    ThumbnailDecodePool pool(1);
    pool.submit(held(0, gate));
    ASSERT_TRUE(waitFor([&] { return gate.entered.load(); }));

    auto withdrawn = std::make_shared<std::atomic<bool>>(false);
    pool.submit(logged(1, "a", log));
    pool.submit(logged(2, "b old", log));
    pool.submit(logged(3, "c", log));
    pool.submit(work(4, [&log](const DecodeAdmission&) { log.add("withdrawn"); }, withdrawn));
    pool.submit(logged(5, "e", log));
    pool.submit(logged(2, "b", log)); // replaces the queued "b old", and goes first
    pool.promote(ThumbnailJobKey {1, 1, 0}); // "a" asked again: ahead of "b"
    *withdrawn = true;
    EXPECT_EQ(pool.queuedCount(), 5);

    gate.open.count_down();
    ASSERT_TRUE(waitFor([&] { return log.all().size() == 4 && pool.queuedCount() == 0; }));
    EXPECT_EQ(log.all(), (QStringList {"a", "b", "e", "c"}));
}

TEST(ThumbnailDecodePool, NeverRunsTwoDecodesOfOneKeyAtOnce)
{
    Gate gate;
    Log log;
    ThumbnailDecodePool pool(2);
    pool.submit(held(7, gate));
    ASSERT_TRUE(waitFor([&] { return gate.entered.load(); }));
    pool.submit(logged(7, "newer state", log));
    pool.submit(logged(8, "other picture", log));
    // The free thread takes the other picture; the same key waits for the running decode.
    ASSERT_TRUE(waitFor([&] { return log.all().size() == 1; }));
    EXPECT_EQ(log.all(), QStringList {"other picture"});
    EXPECT_EQ(pool.queuedCount(), 1);

    gate.open.count_down();
    ASSERT_TRUE(waitFor([&] { return log.all().size() == 2; }));
}

// Work that holds its thread while it is let go of.
struct HeldWhenLetGo {
    Gate* gate;
    ~HeldWhenLetGo()
    {
        gate->entered = true;
        gate->open.wait();
    }
};

TEST(ThumbnailDecodePool, AnAskNeverWaitsForWhatThePoolsThreadsDo)
{
    Gate running, lettingGo;
    Log log;
    ThumbnailDecodePool pool(1);
    pool.submit(held(0, running));
    ASSERT_TRUE(waitFor([&] { return running.entered.load(); }));
    auto holder = std::make_shared<HeldWhenLetGo>(&lettingGo);
    pool.submit(work(1, [holder](const DecodeAdmission&) {}));
    holder.reset();
    pool.submit(logged(1, "newer", log)); // replaces it: the pool's thread lets go of it, not the asker
    running.open.count_down();
    ASSERT_TRUE(waitFor([&] { return lettingGo.entered.load(); }));

    // The only thread is busy: asks are taken all the same, and the queue can be looked at.
    pool.submit(logged(2, "other", log));
    pool.promote(ThumbnailJobKey {1, 2, 0});
    EXPECT_EQ(pool.queuedCount(), 1);
    lettingGo.open.count_down();
    ASSERT_TRUE(waitFor([&] { return log.all().size() == 2; }));
    EXPECT_EQ(log.all(), (QStringList {"newer", "other"}));
}

TEST(ThumbnailDecodePool, AdmitsDecodesWithinItsBudgetAndSurvivesAThrowingDecoder)
{
    Gate first, second;
    std::atomic<int> ran {0};
    ThumbnailDecodePool pool(3, 100);
    pool.submit(work(1, [](const DecodeAdmission&) { throw std::runtime_error("hostile header"); }));
    pool.submit(work(2, [&](const DecodeAdmission& admit) {
        admit(60);
        first.entered = true;
        first.open.wait();
    }));
    ASSERT_TRUE(waitFor([&] { return first.entered.load(); }));
    pool.submit(work(3, [&](const DecodeAdmission& admit) {
        admit(60); // does not fit beside the first
        second.entered = true;
        second.open.wait();
    }));
    ASSERT_TRUE(waitFor([&] { return pool.budget().waitingCount() == 1; }));
    EXPECT_EQ(pool.budget().admittedBytes(), 60);

    first.open.count_down();
    ASSERT_TRUE(waitFor([&] { return second.entered.load(); }));
    EXPECT_EQ(pool.budget().peakAdmittedBytes(), 60);
    second.open.count_down();
    pool.submit(work(4, [&](const DecodeAdmission&) { ++ran; }));
    ASSERT_TRUE(waitFor([&] { return ran.load() == 1 && pool.budget().admittedBytes() == 0; }));
}

TEST(ThumbnailDecodePool, DroppingThePoolDropsQueuedWorkAndWaitsForRunningWork)
{
    Gate gate;
    std::atomic<bool> finished {false}, queuedRan {false};
    auto pool = std::make_unique<ThumbnailDecodePool>(1);
    pool->submit(work(1, [&](const DecodeAdmission&) {
        gate.entered = true;
        gate.open.wait();
        finished = true;
    }));
    ASSERT_TRUE(waitFor([&] { return gate.entered.load(); }));
    // The queued work holds the only reference to the token, so the token expires when the pool
    // lets go of that work.
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> queuedWork = token;
    pool->submit(work(2, [&, token](const DecodeAdmission&) { queuedRan = true; }));
    token.reset();

    std::thread dropping([&] { pool.reset(); });
    // The running work ends only once the dropping pool has let go of the queued work; released
    // earlier, the thread could take the queued work before the pool began to drop it.
    const bool dropped = waitFor([&] { return queuedWork.expired(); });
    gate.open.count_down();
    dropping.join();
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(queuedRan);
}

TEST(DecodeBudget, ALargeDecodeWaitsForAnEmptyBudgetAndSmallerOnesWaitBehindIt)
{
    DecodeBudget budget(100);
    budget.acquire(30);
    std::atomic<bool> largeIn {false}, smallIn {false};
    std::thread large([&] {
        budget.acquire(500); // more than the whole budget: runs alone
        largeIn = true;
    });
    ASSERT_TRUE(waitFor([&] { return budget.waitingCount() == 1; }));
    std::thread small([&] {
        budget.acquire(10); // would fit, but asked after the large one
        smallIn = true;
    });
    ASSERT_TRUE(waitFor([&] { return budget.waitingCount() == 2; }));
    EXPECT_FALSE(largeIn);
    EXPECT_FALSE(smallIn);

    budget.release(30);
    large.join();
    EXPECT_EQ(budget.admittedBytes(), 500);
    EXPECT_EQ(budget.waitingCount(), 1);
    budget.release(500);
    small.join();
    EXPECT_EQ(budget.admittedBytes(), 10);
    EXPECT_EQ(budget.peakAdmittedBytes(), 500);
}

}
