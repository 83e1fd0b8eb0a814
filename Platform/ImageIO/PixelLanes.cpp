#include "Platform/ImageIO/PixelLanes.h"

#include <atomic>

namespace {
std::atomic<bool> wideAllowed { true };
}

bool PixelLanes::wide()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideAllowed.load(std::memory_order_relaxed);
}

void PixelLanes::allowWide(bool allowed)
{
    wideAllowed.store(allowed, std::memory_order_relaxed);
}
