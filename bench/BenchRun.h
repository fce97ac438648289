#pragma once
// How long the benchmarks run. QUILLORY_BENCH_BRIEF=1 (ctest sets it) runs each one once and
// briefly, so that every benchmark keeps building and running; its figures then mean little.

#include <cstdlib>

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

} // namespace bench
