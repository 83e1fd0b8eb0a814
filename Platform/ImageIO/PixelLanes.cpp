#include "Platform/ImageIO/PixelLanes.h"

#include <atomic>

namespace {
std::atomic<bool> wideAllowed { true };
std::atomic<bool> widestAllowed { true };
}

bool PixelLanes::wide()
{
    // The compiler runtime's processor probe (which also asks whether the system saves the 256-bit
    // registers), made ready first in case this is asked during the program's static set-up.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has && wideAllowed.load(std::memory_order_relaxed);
}

void PixelLanes::allowWide(bool allowed)
{
    wideAllowed.store(allowed, std::memory_order_relaxed);
}

bool PixelLanes::widest()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
    }();
    return has && wideAllowed.load(std::memory_order_relaxed) && widestAllowed.load(std::memory_order_relaxed);
}

void PixelLanes::allowWidest(bool allowed)
{
    widestAllowed.store(allowed, std::memory_order_relaxed);
}
