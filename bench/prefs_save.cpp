// Saving the player's record: one 200 KB JSON text written to prefs.db with a durable commit,
// as every save point of the game does. The budget is a median under 5 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

#include "bench/BenchRun.h"
#include "engine/storage/PrefsStore.h"

namespace {

// A record-shaped JSON text of about the given size: many small objects keyed by cell.
std::string RecordText(size_t size) {
    std::string text = "{\"Board\":{\"onBoardItem\":{";
    for (int i = 0; text.size() < size - 64; ++i) {
        text += fmt::format("{}\"{},{}\":{{\"id\":\"{:08x}\",\"group\":{},\"value\":{}}}",
                            i ? "," : "", i % 7, i / 7, i * 2654435761u, i % 40, i % 12);
    }
    text += "}}}";
    return text;
}

void BM_SaveRecord(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-bench-prefs-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    std::string record = RecordText(200 * 1024);
    {
        engine::PrefsStore store(dir / "prefs.db");
        int round = 0;
        for (auto _ : state) {
            // A different text each time, so every save writes the whole value.
            record[record.size() - 5] = static_cast<char>('0' + round++ % 10);
            store.SetString("USERDATA", record);
            if (!store.Save()) {
                state.SkipWithError("Save() failed");
                break;
            }
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 9);
}
