#include "Platform/Process/PictureMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

TEST(PictureMemoryTest, AdviceJoinsTheUsersTunablesButNeverOverridesAHugePageChoice)
{
    EXPECT_EQ(PictureMemory::tunablesWithAdvice(nullptr), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(PictureMemory::tunablesWithAdvice(""), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(PictureMemory::tunablesWithAdvice("glibc.malloc.arena_max=2"),
              "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1");
    // The restarted program sees its own advice and does not restart again; a user's "no" stands.
    EXPECT_EQ(PictureMemory::tunablesWithAdvice("glibc.malloc.hugetlb=1"), std::nullopt);
    EXPECT_EQ(PictureMemory::tunablesWithAdvice("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0"), std::nullopt);
}

TEST(PictureMemoryTest, OnlyAKernelThatGivesHugePagesIsWorthARestart)
{
    EXPECT_TRUE(PictureMemory::kernelGivesHugePages("always [madvise] never\n"));
    EXPECT_TRUE(PictureMemory::kernelGivesHugePages("[always] madvise never\n"));
    EXPECT_FALSE(PictureMemory::kernelGivesHugePages("always madvise [never]\n"));
    EXPECT_FALSE(PictureMemory::kernelGivesHugePages("")) << "no such file: a kernel without huge pages";
}

TEST(PictureMemoryTest, TheRestartedProgramPutsTheTunablesBackSoChildProcessesInheritNone)
{
    // What restartWithHugePages leaves for the restarted program: its advice, and the marks.
    struct Case {
        const char* before; // the user's own tunables; null: none
    };
    for (const Case c : {Case{nullptr}, Case{"glibc.malloc.arena_max=2"}}) {
        const std::optional<std::string> advised = PictureMemory::tunablesWithAdvice(c.before);
        ASSERT_TRUE(advised);
        ::setenv("GLIBC_TUNABLES", advised->c_str(), 1);
        ::setenv("TESSARY_RESTARTED_FOR_LARGE_PAGES", "1", 1);
        if (c.before)
            ::setenv("TESSARY_TUNABLES_BEFORE_RESTART", c.before, 1);
        PictureMemory::restartWithHugePages(nullptr); // the restarted program's first call

        const char* now = std::getenv("GLIBC_TUNABLES");
        if (c.before)
            EXPECT_STREQ(now, c.before);
        else
            EXPECT_EQ(now, nullptr);
        EXPECT_EQ(std::getenv("TESSARY_RESTARTED_FOR_LARGE_PAGES"), nullptr);
        EXPECT_EQ(std::getenv("TESSARY_TUNABLES_BEFORE_RESTART"), nullptr);
        ::unsetenv("GLIBC_TUNABLES");
    }
    // A program that was not restarted leaves the user's tunables alone.
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
    PictureMemory::settleAfterRestart();
    EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.arena_max=2");
    ::unsetenv("GLIBC_TUNABLES");
}

// The tests below measure the C library's allocator, which the sanitizers replace by their own.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Page faults of the calling thread so far.
long faultsSoFar()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void fillAndFree(size_t bytes)
{
    auto* block = static_cast<volatile char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < bytes; i += 4096)
        block[i] = 1;
    std::free(const_cast<char*>(block));
}

} // namespace
#endif

// A decoded photograph is well over the C library's own limit for heap blocks; the next picture
// must find the freed block ready instead of faulting in fresh zeroed pages.
TEST(PictureMemoryTest, AFreedPictureSizedBlockServesTheNextPictureWithoutFreshPages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer brings its own allocator";
#else
    PictureMemory::keepFreedBuffers();
    constexpr size_t pictureBytes = size_t(64) << 20;
    fillAndFree(pictureBytes);
    const long before = faultsSoFar();
    fillAndFree(pictureBytes);
    // Fresh memory faults once per page: 16,384 times on 4 KB pages, 32 on 2 MB huge pages.
    EXPECT_LT(faultsSoFar() - before, 16);
    PictureMemory::giveBackFreedBuffers();
#endif
}

// The window's thread allocates from the C library's first heap, which grows at the program
// break; a worker's blocks must come from a heap of its own, so that the window never waits on a
// lock a worker holds while it grows its heap.
TEST(PictureMemoryTest, AWorkersBlocksComeFromAHeapOfItsOwn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer brings its own allocator";
#else
    PictureMemory::keepFreedBuffers();
    void* mine = std::malloc(4096);
    const auto programBreak = reinterpret_cast<uintptr_t>(::sbrk(0));
    uintptr_t workers = 0;
    std::thread([&] {
        void* block = std::malloc(4096);
        workers = reinterpret_cast<uintptr_t>(block);
        std::free(block);
    }).join();
    EXPECT_LT(reinterpret_cast<uintptr_t>(mine), programBreak) << "the first heap lies below the break";
    EXPECT_GT(workers, programBreak) << "a worker's heap is mapped apart from it";
    std::free(mine);
#endif
}

// In a batch a worker's picture takes more than one of its heaps (64 MB each): blocks of a
// decode, a resize and the encoders. Once they are freed, the worker's next picture must find all
// of that memory ready, the heaps left empty included, instead of mapping them again.
TEST(PictureMemoryTest, AWorkersEmptiedHeapsServeItsNextPictureWithoutFreshPages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer brings its own allocator";
#else
    PictureMemory::keepWholeHeaps();
    constexpr size_t blockBytes = size_t(24) << 20;
    constexpr int blocks = 6; // 144 MB: three heaps at least
    long fresh = -1;
    std::thread([&] {
        const auto picture = [] {
            std::vector<volatile char*> taken;
            for (int i = 0; i < blocks; ++i) {
                auto* block = static_cast<volatile char*>(std::malloc(blockBytes));
                if (!block)
                    break;
                for (size_t at = 0; at < blockBytes; at += 4096)
                    block[at] = 1;
                taken.push_back(block);
            }
            for (volatile char* block : taken)
                std::free(const_cast<char*>(block));
            return taken.size() == size_t(blocks);
        };
        if (!picture())
            return;
        const long before = faultsSoFar();
        if (picture())
            fresh = faultsSoFar() - before;
    }).join();
    ASSERT_GE(fresh, 0) << "the blocks could not be had";
    // Fresh memory faults once per page: 6,144 times for each of the blocks.
    EXPECT_LT(fresh, 256);
    PictureMemory::keepFreedBuffers();
    PictureMemory::giveBackFreedBuffers();
#endif
}

// Once nothing comes that could reuse it, what a batch's worker frees goes back to the kernel as
// it is freed, and keeping is back for the next batch.
TEST(PictureMemoryTest, AfterGivingBackAsFreedAWorkersFreedHeapGoesBackUntilKeepingAgain)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer brings its own allocator";
#else
    constexpr size_t pictureBytes = size_t(32) << 20;
    // A fault brings in a page, or a 2 MB huge page where the kernel gives them to every mapping.
    std::ifstream hugePageMode("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string mode((std::istreambuf_iterator<char>(hugePageMode)), std::istreambuf_iterator<char>());
    const long freshPages = long(pictureBytes / (mode.find("[always]") != std::string::npos ? (size_t(2) << 20) : 4096));
    struct Case {
        bool givingBack;
        bool freshAgain; // the second picture faults its pages in afresh
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        PictureMemory::keepWholeHeaps();
        long again = -1;
        std::thread([&] {
            fillAndFree(pictureBytes);
            if (c.givingBack)
                PictureMemory::giveBackAsFreed();
            fillAndFree(pictureBytes); // freed after the switch
            const long before = faultsSoFar();
            fillAndFree(pictureBytes);
            again = faultsSoFar() - before;
        }).join();
        if (c.freshAgain)
            EXPECT_GT(again, freshPages / 2) << "giving back as freed";
        else
            EXPECT_LT(again, std::min(256L, freshPages / 2)) << "keeping";
    }
    PictureMemory::keepFreedBuffers();
    PictureMemory::giveBackFreedBuffers();
#endif
}
