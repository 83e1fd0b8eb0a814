/*
 * Takes an expected case count off the command line and later turns the result into 1 if
 * GoogleTest selected a different number.
 */
#include "support/ExpectedCases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ExpectedCases {

int takeFrom(int& argc, char** argv)
{
    static constexpr char prefix[] = "--tessary_expected_cases=";
    int expected = -1;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        // sizeof counts the terminating null, hence the minus one; a repeated option's last value
        // wins.
        if (i > 0 && std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            expected = std::atoi(argv[i] + sizeof prefix - 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return expected;
}

int checked(int expected, int result)
{
    const int selected = ::testing::UnitTest::GetInstance()->test_to_run_count();
    // Without the option the count stays -1, so the result passes through unchanged.
    if (expected < 0 || selected == expected)
        return result;
    std::fprintf(stderr, "The filter selected %d test cases where %d were listed.\n", selected, expected);
    return 1;
}

}
