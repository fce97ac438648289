#pragma once
// The rewards of each player level and which of them were claimed. Reaching a level pays
// nothing by itself: the level screen claims the levels one by one, oldest first.

#include <cstdint>
#include <vector>

#include "engine/event/Event.h"
#include "game/data/tables/LevelUpRewardData.h"

namespace game {

class LevelUpRewardManager {
public:
    explicit LevelUpRewardManager(const LevelUpRewardData& data);

    // The rows, in table order; the row of a level is the one at position level - 1 (none
    // outside the table).
    const std::vector<LevelUpRewardProperty>& Props() const { return data_.properties; }
    const LevelUpRewardProperty* GetPropAtLevel(int32_t level) const;
    // The claimed flags of the save record's level section.
    static bool IsRewardReceived(int32_t level);
    static void Receive(int32_t level);

private:
    const LevelUpRewardData& data_;
    engine::Subscription report_;
};

} // namespace game
