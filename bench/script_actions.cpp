// Scripted play as a headless `quillory --script` runs it: the game started from its entry
// under SDL's dummy drivers, frames drawn only when a picture is asked for, and a line script
// of taps and drags on the board's open cells run through the script runner. Prints
// `actions_per_s`, the scripted player actions a second (aim: 2,000 or more).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"

using namespace engine;

namespace {

constexpr int kActionsPerScript = 200;

// Taps and drags over the new player's open rows (3 to 6), in a fixed order.
std::string ActionScript() {
    std::string script;
    for (int i = 0; i < kActionsPerScript; ++i) {
        int x = (i * 3) % 7;
        int y = 3 + (i * 5) % 4;
        if (i % 2 == 0) {
            script += "tap //" + std::to_string(x) + "_" + std::to_string(y) + "\n";
        } else {
            int tx = (x + 1 + i % 5) % 7;
            int ty = 3 + (y + i) % 4;
            script += "drag //" + std::to_string(x) + "_" + std::to_string(y) + " //" +
                      std::to_string(tx) + "_" + std::to_string(ty) + "\n";
        }
    }
    return script;
}

void BM_ScriptedActions(benchmark::State& state) {
    testing::TempDir dir;
    SdlBackendOptions so;
    so.headless = true;
    SdlBackend sdl(so);
    Engine engine(
        EngineOptions{.dataDir = dir.path, .assetsDir = Engine::SourceAssetsDir(), .seed = 5});
    sdl.Install(engine);
    engine.Module<RenderModule>().SetDrawEveryFrame(false);
    game::GameEntry::Start(engine, {.firstPlayTutorial = false});
    testing::ScriptRunner runner(engine, [&](double seconds) {
        sdl.PumpEvents(engine);
        engine.Step(seconds);
    });
    auto& driver = runner.driver();
    bool onBoard = driver.RunUntil(
        [&] {
            if (driver.IsActive("//btnAllow")) {
                driver.Tap("//btnAllow");
            }
            auto* main = game::GameMain::Instance();
            return main && game::GameMain::init() && main->pendingCanvas &&
                   !main->pendingCanvas->gameObject().activeSelf() && main->inGame &&
                   main->inGame->activeInHierarchy() && !GameObject::Find("GameLetterCover");
        },
        60 * 60);
    if (!onBoard) {
        state.SkipWithError("the game did not reach the board");
        return;
    }
    driver.Frames(120);
    const std::string script = ActionScript();
    double seconds = 0;
    int64_t actions = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int status = runner.RunText(script, dir.path, "actions");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status != testing::ScriptRunner::kSuccess) {
            state.SkipWithError(("the script failed: " + runner.error()).c_str());
            return;
        }
        actions += kActionsPerScript;
    }
    state.counters["actions_per_s"] = seconds > 0 ? static_cast<double>(actions) / seconds : 0;
}

} // namespace

BENCHMARK(BM_ScriptedActions)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(1.0));

BENCHMARK_MAIN();
