#include "Platform/Process/ProcessEnd.h"

#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Files/WorkFolders.h"

#include <atomic>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

enum Phase : int { armed, disarmed, ending };

}

// Shared with the thread that keeps the bound, which outlives the object when the end is orderly.
struct ProcessEnd::State
{
    std::atomic<int> phase{armed};
    int status = 0;
};

void ProcessEnd::arm(int status, std::chrono::milliseconds bound)
{
    if (m_state)
        return;
    auto state = std::make_shared<State>();
    state->status = status;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    try {
        std::thread([state, deadline] {
            std::this_thread::sleep_until(deadline);
            int expected = armed;
            if (!state->phase.compare_exchange_strong(expected, ending))
                return;
            // What a signal's end removes (SignalEnd), then the end itself: no destructor, no
            // exit handler, nothing that could wait once more.
            TemporaryRecord::removeAllAndStop();
            WorkFolders::removeHeldFolders();
            ::_exit(state->status);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to keep the bound: the end stays orderly, however long it takes.
        return;
    }
    m_state = std::move(state);
}

ProcessEnd::~ProcessEnd()
{
    if (!m_state)
        return;
    int expected = armed;
    if (m_state->phase.compare_exchange_strong(expected, disarmed))
        return;
    // The bound passed just now and the process is being ended: going on would run the exit
    // handlers beside it.
    for (;;)
        ::pause();
}
