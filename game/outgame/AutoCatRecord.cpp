/*
 * Writes 1 over whatever the cat product's entry held, so repeated calls change nothing.
 */
#include "game/outgame/AutoCatRecord.h"

#include "game/data/UserAPI.h"
#include "game/outgame/HolyCatBtn.h"

namespace game {

void AutoCatRecord::SpendFreeUse() {
    UserAPI::GetPurchase().OneTimeFreeData.insert_or_assign(HolyCatBtn::kProductSku, 1);
}

} // namespace game
