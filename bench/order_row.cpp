// Headless frames on the board (the game's logic and layout, no drawing, as `quillory
// --headless` runs them) with a normal record and with one whose order bar holds many waiting
// orders. Both runs start from the game's entry on a record of their own; once every order cell
// is built, 600 frames are timed. Prints `normal_ms` and `many_ms` (600 frames each), and
// `ratio`, the one over the other. Aim: `ratio` 2 or less with 600 orders.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchRun.h"
#include "bench/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"

using namespace engine;

namespace {

constexpr int kTimedFrames = 600;

using Run = bench::HeadlessGame;

// A folder whose record waits with `orders` orders (a fresh player's when 0).
bool MakeRecord(const std::filesystem::path& dir, int orders) {
    Run run(dir);
    if (run.ReachBoard() < 0) {
        return false;
    }
    run.driver->Frames(60);
    return orders <= 0 || run.FillOrders(orders);
}

// Milliseconds for the timed frames on the folder's record, once its cells are all built.
double TimeFrames(const std::filesystem::path& dir, int orders) {
    Run run(dir);
    if (run.ReachBoard() < 0) {
        return -1;
    }
    // The bar builds one cell a frame.
    run.driver->Frames(orders + 120);
    auto t0 = std::chrono::steady_clock::now();
    run.driver->Frames(kTimedFrames);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_HeadlessFramesWithOrders(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    testing::TempDir normalDir;
    testing::TempDir manyDir;
    if (!MakeRecord(normalDir.path, 0) || !MakeRecord(manyDir.path, orders)) {
        state.SkipWithError("the game did not reach the board");
        return;
    }
    double normal = 0;
    double many = 0;
    for (auto _ : state) {
        // Side by side in each iteration, so a busy machine weighs on both alike.
        double n = TimeFrames(normalDir.path, 0);
        double m = TimeFrames(manyDir.path, orders);
        if (n < 0 || m < 0) {
            state.SkipWithError("the game did not reach the board");
            return;
        }
        normal += n;
        many += m;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["normal_ms"] = normal / runs;
    state.counters["many_ms"] = many / runs;
    state.counters["ratio"] = normal > 0 ? many / normal : 0;
}

} // namespace

BENCHMARK(BM_HeadlessFramesWithOrders)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Brief() ? 1 : 3);

BENCHMARK_MAIN();
