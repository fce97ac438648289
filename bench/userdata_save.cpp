// Saving the whole save record as the game's save points do: the record turned into compact
// JSON and committed durably to prefs.db. The budget is a median under 5 ms. Reading a record
// back grows linearly with its size, however many entries its dictionaries hold.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/data/UserData.h"

namespace {

// A record as a player some weeks in would have it: a full board and a busy log.
void FillRecord(game::UserData& data) {
    auto& board = data.Board.onBoardItem;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 7; ++x) {
            auto& cell = board[fmt::format("{},{}", x, y)];
            cell.id = fmt::format("{:016x}", (x * 31 + y) * 2654435761u);
            cell.group = 1 + (x + y) % 6;
            cell.value = 1 + (x * y) % 9;
            cell.originId = x * 100 + y;
        }
    }
    for (int i = 0; i < 400; ++i) {
        data.Log.log[fmt::format("visit_content/feature_{}", i)] = i;
    }
}

void BM_SaveWholeRecord(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-bench-record-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    {
        engine::Engine engine{engine::EngineOptions{.dataDir = dir, .seed = 1}};
        game::UserAPI::LoadAllData();
        FillRecord(game::UserAPI::GetAllData());
        int64_t round = 0;
        for (auto _ : state) {
            // A changed value each time, so every save writes the whole record again.
            game::UserAPI::GetAllData().Log.log["bench/round"] = ++round;
            game::UserAPI::SaveAllData(false);
        }
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SaveWholeRecord)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Reading a record whose log holds state.range(0) entries: time per entry stays flat.
void BM_ReadRecordWithLargeLog(benchmark::State& state) {
    game::UserData data;
    FillRecord(data);
    for (int64_t i = 0; i < state.range(0); ++i) {
        data.Log.log[fmt::format("visit_content/entry_{}", i)] = i;
    }
    const std::string text = game::InGameData::ToText(data);
    for (auto _ : state) {
        auto read = game::InGameData::FromText(text);
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadRecordWithLargeLog)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
