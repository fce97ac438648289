/*
 * Reads a type's table file and lets it through only as a whole. The file must open and parse,
 * then its levels are checked, then its rewards; the first failure is logged and gives no table,
 * so users of a loaded one can count on a full, ordered set of levels.
 */
#include "game/passes/EventPassSO.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/JsonDocument.h"
#include "game/data/tables/GameTables.h"

namespace game {

namespace {

constexpr const char* kLog = "EventPassSO";

} // namespace

std::optional<EventPassSO> EventPassSO::Load(const std::filesystem::path& tablesDir,
                                             EventPassType type, const GameTables* gameTables) {
    const auto path = tablesDir / "eventpass" / (engine::EnumToString(type) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(kLog, "no table file at {}", path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::FromJsonText<EventPassSO>(text.str());
    if (!parsed) {
        engine::Log::Error(kLog, "{}: {}; left out", path.string(), parsed.error());
        return std::nullopt;
    }
    EventPassSO table = std::move(parsed).value();
    // The type written inside the file must match the one asked for, so a table saved under
    // another type's name is refused.
    bool ok = table.type == type && table.properties.size() == static_cast<size_t>(kLevels);
    for (size_t i = 0; ok && i < table.properties.size(); ++i) {
        const auto& row = table.properties[i];
        // Index 0 must hold idx 1 and index 19 idx 20, which rules out gaps and duplicates that
        // Row() would stumble over. Points must be above 0 because CurrentLevelPoint uses 0 to
        // mean that no level is left; a diamond price of 0 is allowed.
        ok = row.idx == static_cast<int32_t>(i + 1) && row.levelUpPoints > 0 && row.levelUpDia >= 0;
    }
    if (!ok) {
        engine::Log::Error(kLog,
                           "{}: levels must run 1..{} of the file's type with points; left out",
                           path.string(), kLevels);
        return std::nullopt;
    }
    // A working copy with the final row appended, so one loop checks both kinds: indexes 0 to 19
    // are levels and 20 is the final row.
    auto rows = table.properties;
    rows.push_back(table.finalRewardProp);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<const MissionCellProperty*> cells;
        // The final row's basic reward is not checked, since FinalCells makes cells only from its
        // pass rewards.
        if (i < table.properties.size()) {
            cells.push_back(&rows[i].basicRewardProperty);
        }
        for (const auto& cell : rows[i].passRewardProperty) {
            cells.push_back(&cell);
        }
        for (const auto* cell : cells) {
            // A quantity of 0 passes. Without game tables the quantity is the only thing checked.
            auto problem = cell->qty < 0 ? std::optional<std::string>("a negative quantity")
                           : gameTables ? gameTables->RewardProblem(cell->itemType, cell->itemValue)
                                        : std::nullopt;
            if (problem) {
                engine::Log::Error(kLog, "{} {}: a reward cannot be granted ({}); left out",
                                   path.string(),
                                   i < table.properties.size() ? "row " + std::to_string(i + 1)
                                                               : std::string("finalRewardProp"),
                                   *problem);
                return std::nullopt;
            }
        }
    }
    return table;
}

} // namespace game
