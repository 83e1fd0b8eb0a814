#include "Platform/Process/PictureMemory.h"

#include <gtest/gtest.h>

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
