/*
 * Keeps one icon per theme, filled by Add and read by GetIcon, which treats a null icon like a
 * missing one.
 */
#include "game/passes/SeasonPassIconSO.h"

#include "engine/core/Log.h"
#include "game/data/GameResLoader.h"
#include "game/passes/SeasonPassManager.h"

namespace game {

engine::SpritePtr SeasonPassIconSO::GetIcon(SeasonPassType type) const {
    auto it = icons.find(type);
    if (it == icons.end() || !it->second) {
        engine::Log::Error("SeasonPassIconSO", "season pass icon null");
        return nullptr;
    }
    return it->second;
}

// The resource name uses LowerName, not the shortened word found in product ids.
void SeasonPassIconSO::Add(SeasonPassType type) {
    icons[type] = GameResLoader::IAP("season_pass_" + SeasonPassManager::LowerName(type));
}

} // namespace game
