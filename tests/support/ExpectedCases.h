#pragma once
// A group of cases that CTest runs in one process (cmake/TessaryTestGroups.cmake) passes
// `--tessary_expected_cases=N` with its filter. A filter that selected fewer cases than the
// listing had (a case renamed since, a name the filter reads otherwise) would pass with cases
// never run; the program then fails instead and says so.
namespace ExpectedCases {

// Takes the argument out of argv; -1 when it is not there.
int takeFrom(int& argc, char** argv);

// `result` of RUN_ALL_TESTS, or a failure when the cases selected were not the expected number.
int checked(int expected, int result);

}
