#include "Platform/Process/PictureMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <malloc.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace {

// As large as one of a worker's heaps (the C library's own size for them on 64-bit systems).
constexpr int heapPad = 64 << 20;
// The C library's own pad when a heap grows.
constexpr int libraryTopPad = 128 << 10;

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* advice = "glibc.malloc.hugetlb=1";
// Set for the restarted program only: that it is the restart, and the tunables from before it,
// so that it can put the environment back as the user had it.
constexpr const char* restartedVariable = "TESSARY_RESTARTED_FOR_LARGE_PAGES";
constexpr const char* earlierTunablesVariable = "TESSARY_TUNABLES_BEFORE_RESTART";

std::string kernelMode()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void restoreEnvironment(const std::optional<std::string>& original)
{
    if (original)
        ::setenv(tunablesVariable, original->c_str(), 1);
    else
        ::unsetenv(tunablesVariable);
    ::unsetenv(earlierTunablesVariable);
    ::unsetenv(restartedVariable);
}

} // namespace

void PictureMemory::keepFreedBuffers()
{
    // Every block comes from the library's heap, however large, and a freed one stays there.
    // Blocks mapped on their own (the library's choice above 32 MB, a decoded photograph among
    // them) go back to the kernel when freed and come back zeroed, a page fault per page, for
    // the next picture; with several pictures at once that zeroing was a tenth of the work.
    ::mallopt(M_MMAP_MAX, 0);
    // Nor is the top of the heap cut back while pictures come and go; giveBackFreedBuffers
    // returns it all once the engine is idle.
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // Heaps grow by the library's own pad again (keepWholeHeaps and giveBackAsFreed change it).
    ::mallopt(M_TOP_PAD, libraryTopPad);
    // The number of heaps stays the library's own (up to eight per core), so each worker
    // allocates from a heap of its own and the window's thread has the first heap to itself.
    // With one heap for every thread, the window waited on its lock whenever a worker held
    // it to grow the heap (a huge page zeroed under the lock) or was preempted holding it:
    // a fifth to nearly half of its sleeps outside the event loop while a large drop was
    // handed over, single waits up to a third of a second on a busy machine. The cost: a
    // freed block serves later pictures on its own worker only, and a worker's heap grows in
    // 64 MB pieces, so a larger block (a decoded photograph over 16 megapixels) is mapped for
    // itself and given back when freed.
}

void PictureMemory::keepWholeHeaps()
{
    keepFreedBuffers();
    // A worker's heap is a 64 MB reservation made usable piece by piece, each piece one call
    // that changes the process's mappings and so waits for, and holds up, the page faults of
    // every other thread: with 14 pictures at once, about 750 such calls held the batch's
    // threads for about 330 ms in all. With this pad a heap is made usable whole when it is made
    // (memory that is never touched costs nothing; about 120 calls, 30 ms), and a heap that
    // empties stays for the next block instead of being unmapped and faulted in afresh.
    ::mallopt(M_TOP_PAD, heapPad);
}

void PictureMemory::giveBackAsFreed()
{
    // The free top of a heap beyond 4 MB goes back at once, on the thread that frees it (which no
    // call to giveBackFreedBuffers does for a worker's heap). The last pictures still reuse the
    // blocks of their own steps below that: at the C library's own 128 KB their steps faulted in
    // about 75k pages afresh in the bench's batch, at 4 MB about 40k (16 MB was no better).
    ::mallopt(M_TRIM_THRESHOLD, 4 << 20);
    ::mallopt(M_TOP_PAD, 0);
}

void PictureMemory::giveBackFreedBuffers()
{
    ::malloc_trim(0);
}

std::optional<std::string> PictureMemory::tunablesWithAdvice(const char* current)
{
    if (!current || !*current)
        return std::string(advice);
    // A user's own choice about huge pages (even hugetlb=0) stands, and a restarted program finds
    // its own advice here and does not restart again.
    if (std::strstr(current, "glibc.malloc.hugetlb"))
        return std::nullopt;
    return std::string(current) + ':' + advice;
}

bool PictureMemory::kernelGivesHugePages(const std::string& mode)
{
    return mode.find("[always]") != std::string::npos || mode.find("[madvise]") != std::string::npos;
}

void PictureMemory::settleAfterRestart()
{
    if (!std::getenv(restartedVariable))
        return;
    // The C library read its tunables when this program started and never reads them again; left
    // in the environment they would reach every program started from here (a file manager, a
    // mail client) and change how that one allocates.
    if (const char* earlier = std::getenv(earlierTunablesVariable))
        ::setenv(tunablesVariable, earlier, 1);
    else
        ::unsetenv(tunablesVariable);
    ::unsetenv(earlierTunablesVariable);
    ::unsetenv(restartedVariable);
}

void PictureMemory::restartWithHugePages(char** argv)
{
    if (std::getenv(restartedVariable)) {
        settleAfterRestart();
        return;
    }
    const char* skip = std::getenv("TESSARY_LARGE_PAGES");
    if ((skip && std::strcmp(skip, "0") == 0) || !argv || !argv[0])
        return;
    // A set-user-id start ignores the tunables anyway.
    if (::getauxval(AT_SECURE) != 0)
        return;
    const char* current = std::getenv(tunablesVariable);
    const std::optional<std::string> original = current ? std::optional<std::string>(current) : std::nullopt;
    const std::optional<std::string> tunables = tunablesWithAdvice(current);
    if (!tunables || !kernelGivesHugePages(kernelMode()))
        return;
    if (::setenv(tunablesVariable, tunables->c_str(), 1) != 0 || ::setenv(restartedVariable, "1", 1) != 0
        || (original && ::setenv(earlierTunablesVariable, original->c_str(), 1) != 0)) {
        restoreEnvironment(original);
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Still here: the restart failed, and the program runs on as it is, without the advice.
    restoreEnvironment(original);
}
