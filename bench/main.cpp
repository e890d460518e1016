#include <benchmark/benchmark.h>

#include <string_view>

#include "bench/LongListChild.h"

// The long list's memory benchmark runs this program again as its child.
int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == quartet::LongListChild::FLAG) return quartet::LongListChild::run(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
