/*
 * Reads one floor's hire flag from the save record's PurchaseAssistant map and, on a hire, writes
 * it back before the callback runs.
 */
#include "game/outgame/OutGameBuildCharacter.h"

#include <string>

#include "game/data/UserAPI.h"
#include "game/outgame/OutGameAnalytics.h"

namespace game {

OutGameBuildCharacter::OutGameBuildCharacter(const OutGameBuildProperty& prop) : prop_(&prop) {
    const auto& hired = UserAPI::GetMetaData().PurchaseAssistant;
    auto it = hired.find(prop.id);
    // A floor with no entry, or with one saved as false, counts as not hired.
    IsPurchased = it != hired.end() && it->second;
}

bool OutGameBuildCharacter::Purchase() {
    if (IsPurchased) {
        return false;
    }
    if (auto* analytics = IOutGameAnalytics::Current()) {
        analytics->CustomEvent("QZ_ManagerBuy_" + std::to_string(prop_->id));
    }
    IsPurchased = true;
    UserAPI::GetMetaData().PurchaseAssistant.insert_or_assign(prop_->id, true);
    if (onPurchase) {
        onPurchase();
    }
    return true;
}

} // namespace game
