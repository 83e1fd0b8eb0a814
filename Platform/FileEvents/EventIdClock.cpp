/*
 * Keeps one atomic counter that only rises, through compare-and-exchange loops, so threads share
 * it without a lock.
 */
#include "Platform/FileEvents/EventIdClock.h"

#include <atomic>
#include <chrono>
#include <limits>

namespace {

std::atomic<quint64>& counter()
{
    static std::atomic<quint64> value{0};
    return value;
}

}

namespace EventIdClock {

quint64 current()
{
    return counter().load();
}

quint64 next()
{
    quint64 seen = counter().load();
    while (seen != std::numeric_limits<quint64>::max()) {
        // Failure reloads seen, so the limit is checked again before retrying.
        if (counter().compare_exchange_weak(seen, seen + 1))
            return seen + 1;
    }
    return seen;
}

void seed(quint64 floor)
{
    quint64 seen = counter().load();
    while (seen < floor && !counter().compare_exchange_weak(seen, floor)) {
    }
}

quint64 wallMicros()
{
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A negative time cast to unsigned would be huge and push the counter near its top for good.
    return us > 0 ? quint64(us) : 0;
}

quint64 now()
{
    seed(wallMicros());
    return current();
}

quint64 nextNow()
{
    seed(wallMicros());
    return next();
}

}
