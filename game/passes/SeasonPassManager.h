#pragma once
// The season passes, one record per started theme, kept in the save's season-pass section: the
// record of a theme, its tiers, the end of a pass, and the last pass that still has progress.
// Every change of a record is saved at once.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/json/OrderedMap.h"
#include "game/data/SeasonPass.h"
#include "game/data/SeasonPassType.h"

namespace game {

class SeasonPassManager {
public:
    // Where the passes sit in the save's season-pass section.
    static constexpr const char* kPassesKey = "season_passes";

    // Loads the stored records.
    SeasonPassManager();

    // The stored record of the theme, or a new level-0 record (not stored until UpdatePass).
    std::shared_ptr<SeasonPass> GetSeasonPass(SeasonPassType type) const;
    // Stores the record under the theme and saves.
    void UpdatePass(SeasonPassType type, std::shared_ptr<SeasonPass> pass);
    bool HasRecord(SeasonPassType type) const;

    // The tiers bought this season (false when absent).
    static bool IsSeasonPassBasic(SeasonPassType type);
    static bool IsSeasonPassPlus(SeasonPassType type);
    static void SetBasicPurchased(SeasonPassType type);
    static void SetPlusPurchased(SeasonPassType type);

    // Ends the theme's pass: both tier flags false, the record gone, OnSeasonPassReset, saved.
    void ResetSeasonPass(SeasonPassType type);

    // The last pass, in record order, that has reached a level above 0; none otherwise.
    std::optional<std::pair<SeasonPassType, SeasonPass>> GetLastSeasonPass() const;

    // The theme's key forms in the save: as written, and in lower case.
    static std::string Name(SeasonPassType type);
    static std::string LowerName(SeasonPassType type);
    // The three products of a theme. Sportsday's are catalogued under "sports".
    static std::string BasicSku(SeasonPassType type);
    static std::string PlusSku(SeasonPassType type);
    static std::string UpgradeSku(SeasonPassType type);

private:
    void LoadSeasonPasses();
    void SaveSeasonPasses();

    engine::OrderedMap<SeasonPassType, std::shared_ptr<SeasonPass>> passes_;
};

} // namespace game
