#pragma once
// How long the benchmarks run. QUILLORY_BENCH_BRIEF=1 (ctest sets it) runs each one once and
// briefly, so that every benchmark keeps building and running; its figures then mean little.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline bool Brief() {
    static const bool brief = std::getenv("QUILLORY_BENCH_BRIEF") != nullptr;
    return brief;
}
inline double MinSeconds(double seconds) {
    return Brief() ? 0.01 : seconds;
}
inline int Repeats(int repetitions) {
    return Brief() ? 1 : repetitions;
}

// Runs the registered benchmarks with `repetitions` runs each unless the command line (or
// BENCHMARK_REPETITIONS) asks for another count: repetitions fixed at registration would
// override the command line's.
inline int Main(int argc, char** argv, int repetitions) {
    std::vector<char*> args(argv, argv + argc);
    std::string fallback = "--benchmark_repetitions=" + std::to_string(Repeats(repetitions));
    bool asked = std::getenv("BENCHMARK_REPETITIONS") != nullptr;
    for (int i = 1; i < argc; ++i) {
        asked = asked || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    }
    if (!asked) {
        args.insert(args.begin() + 1, fallback.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
