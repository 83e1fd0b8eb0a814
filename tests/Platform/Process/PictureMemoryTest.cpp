#include "Platform/Process/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/resource.h>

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
