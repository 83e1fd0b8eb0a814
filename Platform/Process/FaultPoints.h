#pragma once
// Named places in the picture code where a test can make a failure happen: inside an encoder's
// write path (some of them C library callbacks), inside a geometry step, on either side of a
// watch folder's move into "Done" (where a test may also end its process), and where a new file
// has been created and holds no byte yet ("files.temporaryCreated", where a test looks). Out of tests no handler
// is set and a point costs one atomic load. A handler usually throws std::bad_alloc, the failure
// a large picture meets for real, to show that it ends as that picture's failure and nothing more.

#include <atomic>

namespace FaultPoints {

using Handler = void (*)(const char* site);

std::atomic<Handler>& handlerSlot();

// Sets the handler for every thread; null removes it.
inline void setHandler(Handler handler) { handlerSlot().store(handler); }

// Called at a named place; runs the handler, which may throw.
inline void at(const char* site)
{
    if (const Handler handler = handlerSlot().load(std::memory_order_relaxed))
        handler(site);
}

} // namespace FaultPoints
