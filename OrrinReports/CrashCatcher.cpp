#include "OrrinReports/CrashCatcher.h"

#include "OrrinReports/CrashFolder.h"
#include "OrrinReports/CrashHeader.h"
#include "OrrinReports/CrashSignals.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/WorkFolders.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CrashCatcher {

namespace {

// Written by install on the main thread, read by the handler on whichever thread crashes.
// `reportFd` is the open "crash.txt", -1 when there is none, and `writing` while one handler
// writes the report: two threads crashing together must not both write, nor may one close the
// descriptor while the other writes (the bytes could land in whatever file gets the number next).
constexpr int writing = -2;
std::atomic<int> reportFd{-1};
std::atomic<char*> headerText{nullptr};
constexpr int maxFrames = 128;
void* frames[maxFrames];
constexpr size_t alternateStackSize = 65536;
void* alternateStack = nullptr;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<char*>::is_always_lock_free,
              "the handler may not take a lock");

// A thread that crashes while another writes the report waits this long for it, then dies.
constexpr int loserWaitSteps = 200;
constexpr long loserWaitStepNs = 10'000'000;

void writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        bytes += written;
        size -= size_t(written);
    }
}

void writeText(int fd, std::string_view text)
{
    writeAll(fd, text.data(), text.size());
}

void writeReport(int fd, int signal)
{
    if (const char* header = headerText.load())
        writeAll(fd, header, std::strlen(header));
    writeText(fd, "Crashed with ");
    writeText(fd, signalName(signal));
    writeText(fd, "\n\nBacktrace:\n");
    const int count = ::backtrace(frames, maxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
}

void waitForTheWriter()
{
    const struct timespec step {0, loserWaitStepNs};
    for (int i = 0; i < loserWaitSteps && reportFd.load() == writing; ++i)
        ::nanosleep(&step, nullptr);
}

void handle(int signal)
{
    int fd = reportFd.load();
    while (fd >= 0 && !reportFd.compare_exchange_weak(fd, writing)) {
    }
    if (fd >= 0) {
        writeReport(fd, signal);
        ::close(fd);
        reportFd.store(-1);
    } else if (fd == writing) {
        waitForTheWriter();
    }
    // The process ends as it would have without the catcher.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

extern "C" void crashSignalEntry(int signal, siginfo_t*, void*)
{
    handle(signal);
}

// O_APPEND: a report that could not be moved into "pending" is kept, the next one written after
// it. The file must be a regular file of its own, never a link to one elsewhere, and opening a
// planted FIFO must not block the start.
int openReport(const QString& path)
{
    const QByteArray native = FilePaths::nativePath(path);
    if (native.isEmpty())
        return -1;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fchmod(fd, 0600);
    return fd;
}

void keepHeader(const QString& header)
{
    const QByteArray bytes = (header + imageLines()).toUtf8();
    char* copy = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
    if (copy)
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()) + 1);
    std::free(headerText.exchange(copy));
}

void useAlternateStack()
{
    if (!alternateStack)
        alternateStack = std::malloc(alternateStackSize);
    if (!alternateStack)
        return;
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = alternateStackSize;
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);
}

}

std::optional<QString> install(const QString& directory, const QString& header)
{
    // 1-3: the folders, and the report of a crashed run into "pending".
    WorkFolders::ensurePrivateFolder(directory);
    WorkFolders::ensurePrivateFolder(CrashFolder::pendingFolder(directory));
    const std::optional<QString> moved = CrashFolder::fileLeftoverReport(directory);
    // 4-5: a fresh report file.
    const int earlier = reportFd.exchange(-1);
    if (earlier >= 0)
        ::close(earlier);
    const int fd = openReport(CrashFolder::reportFile(directory));
    if (fd < 0)
        return moved;
    reportFd.store(fd);
    // 6-8: what the handler needs, made before it can run. The first backtrace() loads the
    // unwinder, which allocates: done here, never in the handler.
    keepHeader(header);
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    useAlternateStack();
    // 9: the handlers. The earlier actions are not kept.
    struct sigaction action {};
    action.sa_sigaction = crashSignalEntry;
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    return moved;
}

void resetForTesting()
{
    const int fd = reportFd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

}
