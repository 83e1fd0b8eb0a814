#include "Platform/Process/SignalEnd.h"

#include "Platform/Files/TemporaryRecord.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace SignalEnd {

namespace {

constexpr int ending[] = {SIGINT, SIGTERM, SIGHUP};

// The signals that end the process now. One it was started with ignored (nohup, a script's
// background job) stays ignored: blocked and waited for, it would be taken all the same.
sigset_t endingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : ending) {
        struct sigaction current = {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&set, number);
    }
    return set;
}

[[noreturn]] void endBy(int number)
{
    TemporaryRecord::removeAllAndStop();
    // The same signal once more, now with its default action and let through on this thread.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    // Not reached: the default action of each of these signals ends the process.
    std::_Exit(128 + number);
}

}

void install()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    const sigset_t set = endingSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    std::thread([set] {
        int number = 0;
        while (sigwait(&set, &number) != 0) {
        }
        endBy(number);
    }).detach();
}

}
