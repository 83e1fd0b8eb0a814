#pragma once
// The pieces of the benches that bring their own main(): the run itself, and the application's
// memory set-up for benches that measure picture work as the application does it.

#include "Platform/Process/PictureMemory.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>

namespace BenchMain {

// Runs the benchmarks the command line asks for.
inline int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Call first in main(): big buffers on huge pages, as in the application (TESSARY_LARGE_PAGES=0
// measures without). Returns whether this run has them: read before the restart's tidy-up puts
// the environment back as it was.
inline bool useApplicationMemory(char** argv)
{
    const bool advised = qEnvironmentVariable("GLIBC_TUNABLES").contains(QStringLiteral("hugetlb=1"));
    PictureMemory::restartWithHugePages(argv);
    return advised;
}

}
