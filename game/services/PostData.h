#pragma once
// One mail-box entry waiting for the player: its index under the player's node and the reward.

#include <cstdint>
#include <string>

#include "game/data/ItemType.h"

namespace game {

struct PostData {
    int32_t Idx = 0;
    game::ItemType ItemType = game::ItemType::Gold;
    std::string ItemName;
    int32_t Qty = 0;
};

} // namespace game
