/*
 * Checks the two decisions behind a restart for huge pages, both made from plain strings: what the
 * tunables should become, and whether the kernel's mode allows it.
 */
#include "Platform/Process/LargePages.h"

#include <gtest/gtest.h>

TEST(LargePagesTest, AdviceJoinsTheUsersTunablesButNeverOverridesAHugePageChoice)
{
    // Null and empty both mean no tunables, so the advice stands alone without a leading colon.
    EXPECT_EQ(LargePages::tunablesWithAdvice(nullptr), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(LargePages::tunablesWithAdvice(""), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(LargePages::tunablesWithAdvice("glibc.malloc.arena_max=2"),
              "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1");
    // The restarted program sees its own advice and does not restart again; a user's "no" stands.
    EXPECT_EQ(LargePages::tunablesWithAdvice("glibc.malloc.hugetlb=1"), std::nullopt);
    EXPECT_EQ(LargePages::tunablesWithAdvice("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0"), std::nullopt);
}

TEST(LargePagesTest, OnlyAKernelThatGivesHugePagesIsWorthARestart)
{
    // The brackets mark the mode in force; the other words are only the choices.
    EXPECT_TRUE(LargePages::kernelGivesHugePages("always [madvise] never\n"));
    EXPECT_TRUE(LargePages::kernelGivesHugePages("[always] madvise never\n"));
    EXPECT_FALSE(LargePages::kernelGivesHugePages("always madvise [never]\n"));
    EXPECT_FALSE(LargePages::kernelGivesHugePages("")) << "no such file: a kernel without huge pages";
}
