#pragma once
// The season passes, as their records in the save's season-pass section say.

#include <optional>
#include <utility>

#include "game/data/SeasonPass.h"
#include "game/data/SeasonPassType.h"

namespace game {

class SeasonPassManager {
public:
    // Where the passes sit in the save's season-pass section.
    static constexpr const char* kPassesKey = "season_passes";

    // The last pass, in record order, that has reached a level above 0; none otherwise.
    std::optional<std::pair<SeasonPassType, SeasonPass>> GetLastSeasonPass() const;
};

} // namespace game
