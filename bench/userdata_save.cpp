// Saving the whole save record as the game's save points do (the record written as compact
// JSON and committed durably to prefs.db), against a bare SQLite write of the same bytes with
// the same pragmas (WAL, synchronous=FULL, one row replaced in one transaction). The two are
// timed in turns within each iteration, so a busy machine slows both alike. Aim: a ratio of
// 1.5 or less at 250 KB and at 2.5 MB (the times themselves are the disk's). text_ms is what
// writing the text alone takes. Reading a record back grows linearly with its size, however
// many entries its dictionaries hold.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include "bench/BenchRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameRun.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/data/UserData.h"
#include "game/root/GameEntry.h"

namespace {

using Clock = std::chrono::steady_clock;

// A record as a player some weeks in would have it: a full board and a busy log, the log
// grown until the record's text is about `bytes` long.
void FillRecord(game::UserData& data, size_t bytes) {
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
    for (int i = 0; game::InGameData::ToText(data).size() < bytes;) {
        for (int end = i + 500; i < end; ++i) {
            data.Log.log[fmt::format("visit_content/feature_{}", i)] = i * 7919;
        }
    }
}

std::filesystem::path MakeTempDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    return mkdtemp(pattern.data());
}

// The floor: one text replaced in one durable transaction, as little as a save can do.
class BareWrite {
public:
    explicit BareWrite(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                           -1, &upsert_, nullptr);
    }
    ~BareWrite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool Write(const std::string& text) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert_, 1, "USERDATA", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        return rc == SQLITE_DONE &&
               sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_SaveWholeRecord(benchmark::State& state) {
    auto dir = MakeTempDir("quillory-bench-record-XXXXXX");
    auto bareDir = MakeTempDir("quillory-bench-bare-XXXXXX");
    {
        engine::Engine engine{engine::EngineOptions{
            .dataDir = dir, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
        game::GameEntry::MakeRun(engine);
        // A line per save would time the log as well.
        engine::Log::SetVerbose(false);
        game::UserAPI::LoadAllData();
        auto& record = game::UserAPI::GetAllData();
        FillRecord(record, static_cast<size_t>(state.range(0)));
        BareWrite bare(bareDir / "prefs.db");
        double saveSeconds = 0;
        double bareSeconds = 0;
        double textSeconds = 0;
        int64_t round = 0;
        size_t bytes = 0;
        for (auto _ : state) {
            // A changed value each time, so every save writes the whole record again.
            record.Log.log["bench/round"] = ++round;
            auto start = Clock::now();
            if (!game::UserAPI::SaveAllData(false)) {
                state.SkipWithError("the save failed");
                break;
            }
            auto saved = Clock::now();
            // The floor writes the very bytes the save wrote (made outside its clock).
            std::string text = game::InGameData::ToText(record);
            textSeconds += std::chrono::duration<double>(Clock::now() - saved).count();
            bytes = text.size();
            auto bareStart = Clock::now();
            if (!bare.Write(text)) {
                state.SkipWithError("the bare write failed");
                break;
            }
            auto bareEnd = Clock::now();
            double seconds = std::chrono::duration<double>(saved - start).count();
            saveSeconds += seconds;
            bareSeconds += std::chrono::duration<double>(bareEnd - bareStart).count();
            state.SetIterationTime(seconds);
        }
        state.counters["record_kb"] = static_cast<double>(bytes) / 1024;
        state.counters["bare_ms"] =
            benchmark::Counter(bareSeconds * 1000, benchmark::Counter::kAvgIterations);
        state.counters["text_ms"] =
            benchmark::Counter(textSeconds * 1000, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = bareSeconds > 0 ? saveSeconds / bareSeconds : 0;
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(bareDir);
}

BENCHMARK(BM_SaveWholeRecord)
    ->Arg(250 * 1024)
    ->Arg(2560 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ReportAggregatesOnly(true);

// Reading a record whose log holds state.range(0) entries: time per entry stays flat.
void BM_ReadRecordWithLargeLog(benchmark::State& state) {
    game::UserData data;
    FillRecord(data, 0);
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
    ->Range(1 << 10, bench::Brief() ? 1 << 12 : 1 << 17)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 5);
}
