#include "FirstTune.h"
#include "compose/run/ComposerHooks.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], zep::bench::kFirstTuneOption) == 0)
        return zep::bench::ComposeFirstTuneOfProcess(std::atoi(argv[2]));
    // Fixed allocator thresholds. The C library otherwise moves them with every large block freed,
    // so that a row would time differently after other rows, and gives a run's memory back to the
    // kernel only to fault it in again in the next run. The first tune of a process is timed in a
    // process of its own, page faults and all.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    zep::InstallComposerHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
