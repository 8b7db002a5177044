// The entry point of every benchmark program: runs the selected benchmarks and exits non-zero
// when any of them logged an error.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/LoggedErrorReporter.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LoggedErrorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.FailedCount() > 0) {
        std::fprintf(stderr, "%d benchmark(s) logged errors; their figures do not count\n",
                     reporter.FailedCount());
        return 1;
    }
    return 0;
}
