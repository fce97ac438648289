// Damaged copies of the shipped season-pass and event-pass tables: cut short, bytes changed,
// rows dropped, values of the wrong kind. Each copy is read whole into a table that keeps the
// rules or refused and named, so the player can be told; nothing crashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameRun.h"
#include "game/data/tables/GameTables.h"
#include "game/passes/EventPassSO.h"
#include "game/passes/SeasonPassTables.h"
#include "game/root/GameEntry.h"

namespace fs = std::filesystem;
using game::EventPassSO;
using game::EventPassType;
using game::SeasonPassTables;

namespace {

// Reads in binary mode, so the text holds the file's exact bytes and can be written back unchanged
// after the damage rounds.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One way of damaging a table file, seeded.
struct Damage {
    const char* what;
    // Whether every copy it makes must be refused (a change that may leave a sound table, like
    // a changed byte inside a number, need only be read soundly or refused).
    bool alwaysRefused;
    // Takes the shipped text and returns a damaged copy, so damages never pile up. A plain
    // function pointer is enough because the lambdas below capture nothing.
    std::string (*apply)(const std::string& text, std::mt19937& random);
};

// Returns an index from 0 to below - 1. The caller must pass at least 1: with 0 the subtraction
// wraps round to the largest size_t.
size_t Pick(std::mt19937& random, size_t below) {
    return std::uniform_int_distribution<size_t>(0, below - 1)(random);
}

// Returns a reference into the table, so what a caller assigns to the row shows up when the table
// is dumped. The table needs at least one row.
nlohmann::json& RandomRow(nlohmann::json& table, std::mt19937& random) {
    auto& rows = table["properties"];
    return rows[Pick(random, rows.size())];
}

const Damage kDamages[] = {
    {"cut short", true,
     [](const std::string& text, std::mt19937& random) {
         // The cut falls before the last closing brace, so the outer object is left open and the
         // text cannot parse. A cut behind that brace could remove mere whitespace and leave a
         // sound table.
         return text.substr(0, Pick(random, text.rfind('}')));
     }},
    {"a byte changed", false,
     [](const std::string& text, std::mt19937& random) {
         std::string out = text;
         // The new byte may equal the old one or fall in whitespace, which is why this damage need
         // not be refused.
         out[Pick(random, out.size())] = static_cast<char>(Pick(random, 256));
         return out;
     }},
    {"a row dropped before the last", true,
     [](const std::string& text, std::mt19937& random) {
         auto table = nlohmann::json::parse(text);
         auto& rows = table["properties"];
         // The last row is spared on purpose. Dropping row 3 of 5 leaves levels 1, 2, 4, 5, a gap
         // that must be noticed, while dropping row 5 would leave 1 to 4, which still run on
         // without one.
         rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(Pick(random, rows.size() - 1)));
         return table.dump();
     }},
    {"a reward naming no item", true,
     [](const std::string& text, std::mt19937& random) {
         auto table = nlohmann::json::parse(text);
         auto& cell = RandomRow(table, random)["basicRewardProperty"];
         cell["itemType"] = 5;
         // Two kinds of bad id are tried: text without the group_value form, and an id in that
         // form whose group is not an item of the game.
         cell["itemValue"] = Pick(random, 2) ? "zzz" : "99999_1";
         return table.dump();
     }},
    {"a reward of an unknown kind", true,
     [](const std::string& text, std::mt19937& random) {
         auto table = nlohmann::json::parse(text);
         RandomRow(table, random)["basicRewardProperty"]["itemType"] = 77;
         return table.dump();
     }},
    {"a number given as text", true,
     [](const std::string& text, std::mt19937& random) {
         auto table = nlohmann::json::parse(text);
         // The text holds a valid number, so a reader that converts strings would let it pass. The
         // kind of the value has to be checked, not just its content.
         RandomRow(table, random)["levelUpPoints"] = "200";
         return table.dump();
     }},
    {"the rows are not a list", true,
     [](const std::string& text, std::mt19937&) {
         auto table = nlohmann::json::parse(text);
         table["properties"] = nlohmann::json::object();
         return table.dump();
     }},
};

class PassTablesFuzz : public ::testing::Test {
protected:
    // Loads the sound game tables that rewards are checked against, then copies the pass tables to
    // a temporary folder. The tests damage one file there at a time while its neighbours stay
    // sound, and the shipped files are not touched.
    void SetUp() override {
        gameTables_.Load(source_);
        ASSERT_TRUE(gameTables_.damagedTables.empty());
        fs::copy(source_ / "seasonpass", dir_ / "seasonpass");
        fs::copy(source_ / "eventpass", dir_ / "eventpass");
        fs::copy_file(source_ / "SeasonPassQuestData.json", dir_ / "SeasonPassQuestData.json");
    }
    std::vector<fs::path> Files(const char* folder) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(source_ / folder)) {
            files.push_back(entry.path());
        }
        // A directory is listed in no fixed order, so sorting makes runs go through the files in
        // the same order.
        std::sort(files.begin(), files.end());
        return files;
    }
    void Write(const fs::path& file, const std::string& text) {
        // Truncating matters when the new text is shorter than the old. The stream is a temporary
        // that closes at the end of the statement, so the text is on disk before a loader opens
        // the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // Members are built in the order they are declared: run_ needs engine_, and dir_ takes its
    // path from temp_, so keep each pair in this order.
    engine::Engine engine_{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine_);
    fs::path source_ = engine::Engine::SourceAssetsDir() / "tables";
    engine::testing::TempDir temp_;
    fs::path dir_ = temp_.path;
    game::GameTables gameTables_;
};

// Seven damages of twelve rounds make 84 copies of each table file.
constexpr int kRounds = 12;

} // namespace

TEST_F(PassTablesFuzz, TheShippedTablesLoadWithoutReports) {
    engine::LogCapture log;
    SeasonPassTables season(source_, &gameTables_);
    EXPECT_TRUE(season.damaged().empty());
    // A file that was passed over without a report would show up here as a missing theme.
    EXPECT_EQ(season.Themes().size(), Files("seasonpass").size());
    for (auto type : {EventPassType::EnergyFever, EventPassType::Mileage}) {
        EXPECT_TRUE(EventPassSO::Load(source_, type, &gameTables_)) << engine::EnumToString(type);
    }
    EXPECT_FALSE(log.Contains("[SeasonPassTables]"));
    EXPECT_FALSE(log.Contains("[EventPassSO]"));
}

TEST_F(PassTablesFuzz, DamagedSeasonPassTablesAreReadSoundlyOrRefusedAndNamed) {
    for (const auto& file : Files("seasonpass")) {
        const std::string shipped = ReadText(file);
        // The theme is taken from the shipped text, since the damaged copy may no longer hold a
        // readable one.
        const auto theme = nlohmann::json::parse(shipped)["type"].get<int32_t>();
        const std::string name = "seasonpass/" + file.stem().string();
        for (const auto& damage : kDamages) {
            // Seeding again for each damage makes its rounds independent of the others, so a
            // reported round can be repeated after damages are added or reordered.
            std::mt19937 random(7);
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(name + ", " + damage.what + ", round " + std::to_string(round));
                Write(dir_ / "seasonpass" / file.filename(), damage.apply(shipped, random));
                // The capture has to exist before the tables are read, and a new one per round
                // keeps an earlier round's message from satisfying the check.
                engine::LogCapture log;
                SeasonPassTables tables(dir_, &gameTables_);
                const auto* levels = tables.Levels(static_cast<game::SeasonPassType>(theme));
                bool named = std::find(tables.damaged().begin(), tables.damaged().end(), name) !=
                             tables.damaged().end();
                EXPECT_NE(named, levels != nullptr) << "a theme is read or named, never both";
                if (damage.alwaysRefused) {
                    EXPECT_TRUE(named);
                }
                if (named) {
                    EXPECT_TRUE(log.Contains(file.filename().string()));
                }
                if (levels) {
                    for (size_t i = 0; i < levels->properties.size(); ++i) {
                        // A copy that was accepted must still count its levels from 1 without
                        // gaps, row i holding level i + 1.
                        ASSERT_EQ(levels->properties[i].level, static_cast<int32_t>(i + 1));
                    }
                }
            }
        }
        // Puts the sound table back, so that the next theme is tested with its own damage alone.
        Write(dir_ / "seasonpass" / file.filename(), shipped);
    }
}

TEST_F(PassTablesFuzz, DamagedEventPassTablesAreReadSoundlyOrRefused) {
    for (const auto& file : Files("eventpass")) {
        const std::string shipped = ReadText(file);
        // Event-pass files are named after their enum value, so the file name tells which type to
        // load.
        auto type = engine::EnumFromString<EventPassType>(file.stem().string());
        ASSERT_TRUE(type);
        for (const auto& damage : kDamages) {
            std::mt19937 random(7);
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(file.filename().string() + ", " + damage.what + ", round " +
                             std::to_string(round));
                Write(dir_ / "eventpass" / file.filename(), damage.apply(shipped, random));
                engine::LogCapture log;
                auto table = EventPassSO::Load(dir_, *type, &gameTables_);
                if (damage.alwaysRefused) {
                    EXPECT_FALSE(table);
                }
                if (!table) {
                    // There is no list of damaged tables here as there is for the season pass; a
                    // refusal is an empty result plus a log line naming the file.
                    EXPECT_TRUE(log.Contains(file.filename().string()));
                    continue;
                }
                // An accepted event pass must have exactly kLevels rows, with Row counting from 1
                // and each level costing some points.
                ASSERT_EQ(table->properties.size(), static_cast<size_t>(EventPassSO::kLevels));
                for (int level = 1; level <= EventPassSO::kLevels; ++level) {
                    ASSERT_NE(table->Row(level), nullptr);
                    EXPECT_GT(table->Row(level)->levelUpPoints, 0);
                }
            }
        }
        Write(dir_ / "eventpass" / file.filename(), shipped);
    }
}
