#include "Platform/ImageIO/PixelLanes.h"

#include <atomic>

namespace {
std::atomic<bool> wideAllowed { true };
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
