/*
 * Keeps the one handler slot, created on first use and shared by all threads.
 */
#include "Platform/Process/FaultPoints.h"

std::atomic<FaultPoints::Handler>& FaultPoints::handlerSlot()
{
    static std::atomic<Handler> slot { nullptr };
    return slot;
}
