#include "game/passes/SeasonPassManager.h"

#include "game/data/UserAPI.h"

namespace game {

std::optional<std::pair<SeasonPassType, SeasonPass>> SeasonPassManager::GetLastSeasonPass() const {
    std::optional<std::pair<SeasonPassType, SeasonPass>> last;
    const auto& sections = UserAPI::GetSeasonPass().seasonPassData;
    if (auto passes = sections.find(kPassesKey); passes != sections.end()) {
        for (const auto& [type, pass] : passes->second) {
            if (pass.currentLevel > 0) {
                last.emplace(type, pass);
            }
        }
    }
    return last;
}

} // namespace game
