#include "game/outgame/OutGameBuildCharacter.h"

#include <string>

#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"

namespace game {

OutGameBuildCharacter::OutGameBuildCharacter(const OutGameBuildProperty& prop) : prop_(&prop) {
    const auto& hired = UserAPI::GetMetaData().PurchaseAssistant;
    auto it = hired.find(prop.id);
    IsPurchased = it != hired.end() && it->second;
}

bool OutGameBuildCharacter::Purchase() {
    if (IsPurchased) {
        return false;
    }
    Analytics::CustomEvent("QZ_ManagerBuy_" + std::to_string(prop_->id), false);
    IsPurchased = true;
    UserAPI::GetMetaData().PurchaseAssistant.insert_or_assign(prop_->id, true);
    if (onPurchase) {
        onPurchase();
    }
    return true;
}

} // namespace game
