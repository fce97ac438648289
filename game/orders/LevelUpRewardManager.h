#pragma once
// The rewards paid when the player reaches a level.

#include "game/data/tables/LevelUpRewardData.h"

namespace game {

class LevelUpRewardManager {
public:
    explicit LevelUpRewardManager(const LevelUpRewardData& data) : data_(data) {}

    // The rows, in table order.
    const std::vector<LevelUpRewardProperty>& Props() const { return data_.properties; }

private:
    const LevelUpRewardData& data_;
};

} // namespace game
