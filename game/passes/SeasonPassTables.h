#pragma once
// The season-pass tables as shipped: one level table per authored theme
// (tables/seasonpass/<Theme>.json) and the quest table (tables/SeasonPassQuestData.json). A file
// that cannot be read, or a row that breaks the rules (levels 1..N in order, a known theme, a
// reward the game tables can grant, a goal above 0, an action the screens can show), is logged
// and left out, and named in damaged() so the player can be told; the game goes on.

#include <filesystem>
#include <string>
#include <vector>

#include "game/passes/SeasonPassQuestSO.h"
#include "game/passes/SeasonPassSO.h"

namespace game {

class GameTables;

class SeasonPassTables {
public:
    SeasonPassTables() = default;
    explicit SeasonPassTables(const std::filesystem::path& tablesDir,
                              const GameTables* gameTables = nullptr) {
        Load(tablesDir, gameTables);
    }
    // The rewards are checked against `gameTables` when given.
    void Load(const std::filesystem::path& tablesDir, const GameTables* gameTables = nullptr);
    // What the last Load refused in whole or in part: "seasonpass/<file name>" for a theme's
    // table, "SeasonPassQuestData" for the quests.
    const std::vector<std::string>& damaged() const { return damaged_; }

    // The theme's levels, or nullptr for a theme that has none authored.
    const SeasonPassSO* Levels(SeasonPassType type) const;
    const std::vector<SeasonPassSO>& Themes() const { return themes_; }
    const SeasonPassQuestSO& Quests() const { return quests_; }

    // Tests and tools hand in their own tables.
    void Add(SeasonPassSO levels) { themes_.push_back(std::move(levels)); }
    void SetQuests(SeasonPassQuestSO quests) { quests_ = std::move(quests); }

private:
    std::vector<SeasonPassSO> themes_;
    std::vector<std::string> damaged_;
    SeasonPassQuestSO quests_;
};

} // namespace game
