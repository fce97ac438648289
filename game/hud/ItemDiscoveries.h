#pragma once
// The items the player has made, as the item book shows them: each item made once is
// discovered, and a discovered item pays one diamond once when its reward is taken.

#include "game/data/tables/ItemData.h"

namespace game {

class ItemDiscoveries {
public:
    static bool Discovered(const BoardItemProperty& row);
    static bool RewardTaken(const BoardItemProperty& row);
    // Pays the discovery's diamond and marks it taken; false (nothing paid) for an item not
    // discovered or already paid.
    static bool TakeReward(const BoardItemProperty& row);
};

} // namespace game
