#include "game/services/CrossPromotionGift.h"

#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"

namespace game {

bool CrossPromotionGift::Taken() {
    return UserAPI::GetContentsData().RewardContents.contains(kKey);
}

bool CrossPromotionGift::Take(ItemType type, int64_t qty) {
    if (Taken()) {
        return false;
    }
    UserAPI::GetContentsData().RewardContents[kKey] = true;
    GameItemProvider::Provide(type, qty);
    // The gift and its mark are kept together, so a stopped game pays neither twice nor never.
    UserAPI::SaveAllData(false);
    return true;
}

} // namespace game
