// The game's start and quit on a record far larger than play makes: a hundred thousand orders
// waiting. The record is made once in a folder of its own; each timed run copies it to a fresh
// folder and runs the game's binary headless on it up to the board and 60 frames further, then
// quits as the player would (`--frames`). Prints `wall_ms` and `cpu_ms` (user and system time of
// the run) and `frames`. Aim: `wall_ms` and `cpu_ms` under half of what the game took before
// its start and quit were worked on (5,450 ms and 4,300 ms on the machine that measured them).
//
// QUILLORY_BIN names the binary to time (default build/release/app/quillory, from the source
// folder). QUILLORY_BASE_BIN names a second binary, an older build for instance, timed in turn
// with the first on the same record: `base_wall_ms`, `base_cpu_ms` and `cpu_ratio` (this one's
// CPU over the other's) then show both from the same busy machine. QUILLORY_RECORD_DIR keeps the
// record in that folder (made there when it holds none yet) for profiling runs of the binary.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kOrders = 100000;
constexpr int kFramesOnBoard = 60;

using Run = bench::HeadlessGame;

// Fills the folder with a record whose order row waits with kOrders orders. Returns the frames
// a start on it takes to reach the board, or -1.
int MakeRecord(const fs::path& dir) {
    const bool made = fs::exists(dir / "prefs.db");
    std::ofstream(dir / "services.json") << R"({"notifications": {"permission": "grant"}})";
    if (!made) {
        Run run(dir);
        if (run.ReachBoard() < 0) {
            return -1;
        }
        run.driver->Frames(60);
        if (!run.FillOrders(kOrders)) {
            return -1;
        }
    }
    Run run(dir);
    return run.ReachBoard();
}

struct Timed {
    double wallMs = 0;
    double cpuMs = 0;
};

// Runs the binary headless on a fresh copy of the record for `frames` frames; nothing if it
// could not run or did not end well.
std::optional<Timed> TimeBinary(const std::string& binary, const fs::path& record, int frames) {
    testing::TempDir copy;
    fs::copy(record, copy.path, fs::copy_options::recursive);
    std::vector<std::string> words = {
        binary, "--headless", "--data-dir", copy.path.string(), "--frames", std::to_string(frames)};
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    auto t0 = std::chrono::steady_clock::now();
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return std::nullopt;
    }
    Timed t;
    t.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    auto ms = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) * 1000.0 + static_cast<double>(tv.tv_usec) / 1000.0;
    };
    t.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return t;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void BM_StartAndQuitAHundredThousandOrders(benchmark::State& state) {
    const std::string binary = EnvOr("QUILLORY_BIN", "build/release/app/quillory");
    const std::string base = EnvOr("QUILLORY_BASE_BIN", "");
    testing::TempDir made;
    const fs::path record = EnvOr("QUILLORY_RECORD_DIR", made.path.string());
    fs::create_directories(record);
    const int toBoard = MakeRecord(record);
    if (toBoard < 0) {
        state.SkipWithError("the game did not reach the board");
        return;
    }
    const int frames = toBoard + kFramesOnBoard;
    Timed mine;
    Timed theirs;
    for (auto _ : state) {
        auto m = TimeBinary(binary, record, frames);
        if (!m) {
            state.SkipWithError(("the run of " + binary + " failed").c_str());
            return;
        }
        mine.wallMs += m->wallMs;
        mine.cpuMs += m->cpuMs;
        if (!base.empty()) {
            auto b = TimeBinary(base, record, frames);
            if (!b) {
                state.SkipWithError(("the run of " + base + " failed").c_str());
                return;
            }
            theirs.wallMs += b->wallMs;
            theirs.cpuMs += b->cpuMs;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = mine.wallMs / runs;
    state.counters["cpu_ms"] = mine.cpuMs / runs;
    state.counters["frames"] = frames;
    if (!base.empty()) {
        state.counters["base_wall_ms"] = theirs.wallMs / runs;
        state.counters["base_cpu_ms"] = theirs.cpuMs / runs;
        state.counters["cpu_ratio"] = theirs.cpuMs > 0 ? mine.cpuMs / theirs.cpuMs : 0;
    }
}

} // namespace

BENCHMARK(BM_StartAndQuitAHundredThousandOrders)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::Brief() ? 1 : 3);

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 1);
}
