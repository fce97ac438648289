/*
 * Loads the season-pass tables from disk and keeps just what passes its checks. Load empties the
 * old state, reads the theme files in name order, then the quest rows. A theme is taken whole or
 * left out, while a broken quest row is dropped alone. Refusals are logged and the table is named
 * in damaged_, and loading goes on with what is left.
 */
#include "game/passes/SeasonPassTables.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/JsonDocument.h"
#include "game/data/tables/GameTables.h"

namespace game {

namespace {

constexpr const char* kLog = "SeasonPassTables";

std::optional<engine::Json> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(kLog, "no table file at {}", path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::ParseJson(text.str());
    if (!parsed) {
        engine::Log::Error(kLog, "{} is not readable JSON: {}", path.string(), parsed.error());
        return std::nullopt;
    }
    return std::move(parsed).value();
}

bool Shown(GameActionType action) {
    return action == GameActionType::ORDER_COMPLETE || action == GameActionType::MERGE ||
           action == GameActionType::USE_DIA;
}

} // namespace

void SeasonPassTables::Load(const std::filesystem::path& tablesDir, const GameTables* gameTables) {
    themes_.clear();
    quests_ = {};
    damaged_.clear();
    // The error code keeps a missing seasonpass folder from throwing: the loop then runs zero
    // times, no theme is loaded, and the quests are still read.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(tablesDir / "seasonpass", ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting fixes which file wins when two hold the same theme:
    // the first by name that passes is kept and the later one is refused.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto refuse = [&] {
            damaged_.push_back("seasonpass/" + file.stem().string());
            engine::Log::Error(kLog, "{}: the theme is left out", file.string());
        };
        auto json = ReadFile(file);
        if (!json) {
            refuse();
            continue;
        }
        SeasonPassSO levels;
        if (auto status = engine::ReadJson(*json, levels); !status) {
            engine::Log::Error(kLog, "{}: {}", file.string(), status.error());
            refuse();
            continue;
        }
        bool ok = true;
        // Levels searches the themes accepted so far in this Load, so a refused file does not
        // block a later one of the same theme.
        if (!engine::EnumToName(levels.type) || levels.type == SeasonPassType::None ||
            Levels(levels.type)) {
            engine::Log::Error(kLog, "{}: the theme {} is unknown or has a table already",
                               file.string(), static_cast<int32_t>(levels.type));
            ok = false;
        } else if (levels.properties.empty()) {
            engine::Log::Error(kLog, "{}: no levels", file.string());
            ok = false;
        }
        for (size_t i = 0; ok && i < levels.properties.size(); ++i) {
            const auto& row = levels.properties[i];
            // Row i must hold level i + 1, so a gap, a repeat or a wrong order refuses the file.
            // PassCount can then stand for the top level.
            if (row.level != static_cast<int32_t>(i + 1) || row.passType != levels.type ||
                row.levelUpPoints < 0) {
                engine::Log::Error(kLog, "{} row {}: levels must run 1..N of the file's theme",
                                   file.string(), i + 1);
                ok = false;
            }
            // The basic reward goes in first, so index 0 below names the basic property in the log
            // and later indexes the premium one.
            std::vector<const MissionCellProperty*> cells = {&row.basicRewardProperty};
            for (const auto& cell : row.premiumRewardProperty) {
                cells.push_back(&cell);
            }
            for (size_t c = 0; ok && c < cells.size(); ++c) {
                auto problem = cells[c]->qty < 0 ? std::optional<std::string>("a negative quantity")
                               : gameTables      ? gameTables->RewardProblem(cells[c]->itemType,
                                                                             cells[c]->itemValue)
                                                 : std::nullopt;
                if (problem) {
                    engine::Log::Error(kLog, "{} row {} {}: {}", file.string(), i + 1,
                                       c == 0 ? "basicRewardProperty" : "premiumRewardProperty",
                                       *problem);
                    ok = false;
                }
            }
        }
        if (ok) {
            themes_.push_back(std::move(levels));
        } else {
            refuse();
        }
    }
    auto json = ReadFile(tablesDir / "SeasonPassQuestData.json");
    if (!json || !json->is_array()) {
        if (json) {
            engine::Log::Error(kLog, "SeasonPassQuestData is not an array of rows");
        }
        damaged_.push_back("SeasonPassQuestData");
        return;
    }
    std::set<int32_t> ids;
    int number = 0;
    for (const auto& item : *json) {
        ++number;
        SeasonPassQuestProperty row;
        auto status = engine::ReadJson(item, row);
        // The Id is inserted last, after the other tests pass, so a broken row does not use up its
        // Id and a later good row may still have it. Of two good rows with one Id the first stays.
        if (!status || row.Goal <= 0 || row.RewardQty < 0 || !Shown(row.ActionType) ||
            !ids.insert(row.Id).second) {
            engine::Log::Warn(kLog, "SeasonPassQuestData row {} is broken; the row is left out",
                              number);
            // Quest rows are loaded last, so looking at the last entry is enough to name the table
            // once.
            if (damaged_.empty() || damaged_.back() != "SeasonPassQuestData") {
                damaged_.push_back("SeasonPassQuestData");
            }
            continue;
        }
        quests_.Properties.push_back(row);
    }
}

// The pointer leads into themes_, so a later Load or Add can leave it dangling.
const SeasonPassSO* SeasonPassTables::Levels(SeasonPassType type) const {
    for (const auto& theme : themes_) {
        if (theme.type == type) {
            return &theme;
        }
    }
    return nullptr;
}

} // namespace game
