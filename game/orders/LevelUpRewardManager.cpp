/*
 * Finds reward rows by player level, while the claimed flags are read and written straight in the
 * save record, so the object itself holds no claim state.
 */
#include "game/orders/LevelUpRewardManager.h"

#include <nlohmann/json.hpp>

#include "engine/json/StateReport.h"
#include "game/data/UserAPI.h"

namespace game {

LevelUpRewardManager::LevelUpRewardManager(const LevelUpRewardData& data) : data_(data) {
    report_ = engine::StateReport::Add("levelRewards", [] {
        nlohmann::ordered_json claimed = nlohmann::ordered_json::array();
        // Before the user record is loaded the report gives an empty list instead of reading it.
        if (UserAPI::IsLoaded()) {
            for (const auto& [level, received] : UserAPI::GetLevelData().LevelReward) {
                if (received) {
                    claimed.push_back(level);
                }
            }
        }
        return nlohmann::ordered_json{{"claimed", claimed}};
    });
}

const LevelUpRewardProperty* LevelUpRewardManager::GetPropAtLevel(int32_t level) const {
    if (level < 1 || level > static_cast<int32_t>(Props().size())) {
        return nullptr;
    }
    return &Props()[static_cast<size_t>(level - 1)];
}

bool LevelUpRewardManager::IsRewardReceived(int32_t level) {
    const auto& claimed = UserAPI::GetLevelData().LevelReward;
    // A level with no entry counts as unclaimed, and find keeps the query from adding one.
    auto it = claimed.find(level);
    return it != claimed.end() && it->second;
}

void LevelUpRewardManager::Receive(int32_t level) {
    UserAPI::GetLevelData().LevelReward.insert_or_assign(level, true);
}

} // namespace game
