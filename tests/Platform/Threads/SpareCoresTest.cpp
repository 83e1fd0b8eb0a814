/*
 * Checks how rows are split into bands over the calling thread and its helpers, and how failures
 * and stops travel back out of a split step. A split needs a live PictureWork and at least one
 * spare core, so tests that rely on one skip themselves when spare() is below 1. The count read at
 * the start of such a test is the baseline, and sparesComeBack waits for it again, because helpers
 * return their cores slightly late. Callbacks may run on several threads at once, so what they
 * share is atomic or kept under a mutex.
 */
#include "Platform/Threads/SpareCores.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace {

struct Band {
    int first;
    int count;
};

// The bands arrive in the order in which threads reach the lock, not in row order. Reading the
// vector after the call without the lock relies on forRows returning only when no band runs any
// more.
std::vector<Band> bandsOf(int rows, int minRows)
{
    std::vector<Band> bands;
    std::mutex lock;
    SpareCores::forRows(rows, minRows, [&](int first, int count) {
        const std::lock_guard<std::mutex> guard(lock);
        bands.push_back({ first, count });
    });
    return bands;
}

// The helpers give their cores back once they have left their last band, a moment after the
// call that took them has returned.
bool sparesComeBack(int expected)
{
    // Ten seconds bound the wait, so a core that is never given back fails the test instead of
    // hanging it.
    const QDeadlineTimer deadline(10000);
    while (SpareCores::spare() != expected && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return SpareCores::spare() == expected;
}

TEST(SpareCores, OutsideAPicturesWorkRowsAreOnePassOnTheCaller)
{
    EXPECT_EQ(SpareCores::spare(), 0);
    const std::vector<Band> bands = bandsOf(1000, 8);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].first, 0);
    EXPECT_EQ(bands[0].count, 1000);
    // No rows means no call at all, rather than one call with a count of 0.
    EXPECT_TRUE(bandsOf(0, 8).empty());
}

TEST(SpareCores, BandsCoverEveryRowOnceAndHoldTheLeastRows)
{
    const SpareCores::PictureWork working;
    const int spare = SpareCores::spare();
    if (spare < 1)
        GTEST_SKIP() << "one core: nothing is split";
    // A split needs room for two bands of the least size: 63 rows at 32 hold only one (63 / 32 =
    // 1) and stay whole, while 64 hold two.
    const struct {
        int rows, minRows;
        bool split;
    } cases[] = { { 1, 32, false }, { 63, 32, false }, { 64, 32, true }, { 1000, 7, true }, { 2, 1, true },
                  { 100000, 1, true } };
    for (const auto& c : cases) {
        // Helpers from the previous case may still hold cores, and a case begun without them might
        // not split as expected.
        ASSERT_TRUE(sparesComeBack(spare));
        const std::vector<Band> bands = bandsOf(c.rows, c.minRows);
        // One counter per row: a gap between bands leaves a 0, an overlap a 2.
        std::vector<int> covered(size_t(c.rows), 0);
        for (const Band& band : bands) {
            // A single pass may be shorter than the least size, as with 1 row at 32, so the
            // minimum counts only once there is a split.
            if (bands.size() > 1) {
                EXPECT_GE(band.count, c.minRows) << c.rows;
            }
            for (int y = band.first; y < band.first + band.count; ++y)
                ++covered[size_t(y)];
        }
        EXPECT_EQ(covered, std::vector<int>(size_t(c.rows), 1)) << c.rows << " rows";
        EXPECT_EQ(bands.size() > 1, c.split) << c.rows << " rows";
    }
    EXPECT_TRUE(sparesComeBack(spare));
}

TEST(SpareCores, AFailingBandIsThrownOnceNoBandRunsAnyMore)
{
    const SpareCores::PictureWork working;
    const int spare = SpareCores::spare();
    std::atomic<int> running{0};
    std::atomic<int> ran{0};
    try {
        SpareCores::forRows(64 * 64, 64, [&](int first, int count) {
            ++running;
            ++ran;
            // Exactly one band holds row 100, however the 4096 rows are cut, so exactly one
            // throws.
            const bool failing = first <= 100 && 100 < first + count;
            // Lowered before the throw, so the failing band does not count itself as still
            // running.
            --running;
            if (failing)
                throw std::bad_alloc();
        });
        ADD_FAILURE() << "the band's failure was not thrown";
    } catch (const std::bad_alloc&) {
        // Zero here means the other bands had ended before the exception reached the caller; a
        // later one would touch locals that are going away.
        EXPECT_EQ(running.load(), 0);
        EXPECT_GE(ran.load(), 1);
    }
    EXPECT_TRUE(sparesComeBack(spare)) << "a failure keeps no core";
}

// A stop asked while a picture's rows are split over threads: the bands under way end, no other
// band starts, Stopped is thrown and every core comes back; a stop asked before the step runs no
// band at all, split or not.
TEST(SpareCores, AStopEndsASplitStepAfterTheBandsUnderWay)
{
    const SpareCores::PictureWork working;
    const int spare = SpareCores::spare();
    if (spare < 1)
        GTEST_SKIP() << "one core: nothing is split";
    std::atomic<bool> stop{false};
    const std::function<bool()> stopped = [&] { return stop.load(); };
    const SpareCores::StopWhen stopWhen(stopped);
    std::atomic<int> running{0};
    std::atomic<int> ran{0};
    std::atomic<int> bands{0};
    const int rows = 64 * 64;
    EXPECT_THROW(SpareCores::forRows(rows, 64, [&](int first, int count) {
        ++running;
        ++ran;
        bands = std::max(bands.load(), rows / count); // roughly how many bands there are
        // The band with row 0 raises the stop, and the others wait for it below, so none ends and
        // makes room for another before the stop is set.
        if (first == 0)
            stop = true;
        // Every other band is still at work when the stop comes.
        const QDeadlineTimer deadline(10000);
        while (!stop.load() && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        --running;
    }), SpareCores::Stopped);
    EXPECT_EQ(running.load(), 0);
    // The caller and each spare core can have one band under way when the stop comes, hence spare
    // + 1 at most.
    EXPECT_LE(ran.load(), spare + 1) << "bands began after the stop";
    EXPECT_LT(ran.load(), bands.load());
    EXPECT_TRUE(sparesComeBack(spare)) << "a stopped step keeps no core";

    // The stop is still set from above. A least size of 64 would allow a split, one of 4096 forces
    // a single pass, and neither may call the step.
    for (const int minRows : { 64, rows }) {
        ran = 0;
        EXPECT_THROW(SpareCores::forRows(rows, minRows, [&](int, int) { ++ran; }), SpareCores::Stopped) << minRows;
        EXPECT_THROW(SpareCores::throwIfStopped(), SpareCores::Stopped);
        EXPECT_EQ(ran.load(), 0) << minRows;
    }
}

// An inner mark stops what runs inside it on its own question, and the enclosing mark's question
// still stops it too, on the caller and on the helpers alike; outside it only the outer one asks.
TEST(SpareCores, NestedStopMarksAskTheirOwnQuestionAndTheEnclosingOnes)
{
    const SpareCores::PictureWork working;
    std::atomic<bool> outerStop{false}, innerStop{false};
    const std::function<bool()> outer = [&] { return outerStop.load(); };
    const std::function<bool()> inner = [&] { return innerStop.load(); };
    const SpareCores::StopWhen outerMark(outer);
    // 512 rows at 64 leave room for up to 8 bands, so helpers can take part and must see the marks
    // as well.
    const auto split = [] { SpareCores::forRows(64 * 8, 64, [](int, int) {}); };
    // The first pass sets only the inner question, the second only the outer one; either must stop
    // the split.
    for (const bool innerAsks : { true, false }) {
        outerStop = !innerAsks;
        innerStop = innerAsks;
        {
            const SpareCores::StopWhen innerMark(inner);
            EXPECT_TRUE(SpareCores::stopped()) << innerAsks;
            EXPECT_THROW(split(), SpareCores::Stopped) << innerAsks;
        }
        // With innerMark destroyed only the outer answer counts: false after the first pass, true
        // after the second.
        EXPECT_EQ(SpareCores::stopped(), !innerAsks) << "the inner mark's question is gone with it";
    }
    outerStop = innerStop = false;
    const SpareCores::StopWhen innerMark(inner);
    EXPECT_FALSE(SpareCores::stopped());
    EXPECT_NO_THROW(split());
}

TEST(SpareCores, BothRunsEachOnceAndThrowsEithersFailure)
{
    for (const bool marked : { false, true }) {
        // The optional lets the same checks run without picture work and then with it; it ends
        // with each pass of the loop.
        std::optional<SpareCores::PictureWork> working;
        if (marked)
            working.emplace();
        std::atomic<int> first{0}, second{0};
        SpareCores::both([&] { ++first; }, [&] { ++second; });
        EXPECT_EQ(first.load(), 1);
        EXPECT_EQ(second.load(), 1);
        EXPECT_THROW(SpareCores::both([] {}, [] { throw std::bad_alloc(); }), std::bad_alloc) << marked;
        EXPECT_THROW(SpareCores::both([] { throw std::bad_alloc(); }, [] {}), std::bad_alloc) << marked;
    }
}

} // namespace

namespace {

// Linux lists one directory per thread of the process under /proc/self/task, so the count takes in
// the main thread and every other one, not just the helpers.
int threadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(SpareCores, HelpersStartedAheadAreAllMadeAndASplitStepMakesNoMore)
{
    const SpareCores::PictureWork working;
    const int spare = SpareCores::spare();
    if (spare < 1)
        GTEST_SKIP() << "one core: nothing is split";
    SpareCores::startHelpersHere();
    // Counted after the first start, so the checks below compare against helpers that already
    // exist.
    const int made = threadsOfThisProcess();
    // Whatever helpers earlier tests left idle are among them; asked again, none is added.
    SpareCores::startHelpersHere();
    EXPECT_EQ(threadsOfThisProcess(), made);
    EXPECT_TRUE(sparesComeBack(spare)) << "started ahead, the helpers hold no core";
    std::atomic<int> rows{0};
    // The bands add their sizes from several threads, so the total is atomic; 4096 shows that no
    // rows were lost or repeated in sum.
    SpareCores::forRows(4096, 1, [&](int, int count) { rows += count; });
    EXPECT_EQ(rows.load(), 4096);
    EXPECT_EQ(threadsOfThisProcess(), made) << "the split step found its helpers made";
    EXPECT_TRUE(sparesComeBack(spare));
}
