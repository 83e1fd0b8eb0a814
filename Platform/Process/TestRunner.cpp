/*
 * Holds one process-wide flag, false at start, that markRunning sets and isMarked reads.
 */
#include "Platform/Process/TestRunner.h"

#include <atomic>

namespace TestRunner {

namespace {
std::atomic<bool> marked{false};
}

void markRunning() { marked = true; }
bool isMarked() { return marked; }

}
