// A process that installs the crash catcher into the folder it is given and then dies the way it
// is told, for the crash-report tests: raise-segv, null-write, abort, or two-threads (two threads
// crashing at the same moment). Modules named after those two are loaded before the catcher is
// installed, as the program loads its window module. It never leaves a core file.
//
//   tessary_crash_child FOLDER HOW [MODULE...]

#include "OrrinReports/CrashCatcher.h"
#include "OrrinReports/CrashHeader.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <dlfcn.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Not instrumented: the sanitizers would report the write themselves instead of letting it fault.
__attribute__((noinline, no_sanitize("address", "undefined"))) void writeThroughNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

[[noreturn]] void crashInTwoThreads()
{
    std::atomic<int> ready{0};
    const auto crash = [&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        std::raise(SIGSEGV);
    };
    std::thread first(crash);
    std::thread second(crash);
    first.join();
    second.join();
    std::abort(); // not reached
}

}

int main(int argc, char** argv)
{
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (argc < 3)
        return 2;
    for (int i = 3; i < argc; ++i) {
        if (!::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL)) {
            std::fprintf(stderr, "%s\n", ::dlerror());
            return 2;
        }
    }
    const QDateTime started(QDate(2025, 1, 31), QTime(9, 15, 0), Qt::UTC);
    CrashCatcher::install(QString::fromLocal8Bit(argv[1]), CrashCatcher::header(QStringLiteral("Tessary"), started));
    const char* how = argv[2];
    if (std::strcmp(how, "raise-segv") == 0)
        std::raise(SIGSEGV);
    else if (std::strcmp(how, "null-write") == 0)
        writeThroughNull();
    else if (std::strcmp(how, "abort") == 0)
        std::abort();
    else if (std::strcmp(how, "two-threads") == 0)
        crashInTwoThreads();
    return 1; // still alive: the test fails on the exit status
}
