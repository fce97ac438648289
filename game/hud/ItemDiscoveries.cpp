/*
 * Keeps the item book's record of claimed discovery rewards in the player's collection data, under
 * the same text key as the discoveries.
 */
#include "game/hud/ItemDiscoveries.h"

#include <string>

#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

std::string Key(const BoardItemProperty& row) {
    return ItemIdentity::Text(row.group, row.value);
}

} // namespace

bool ItemDiscoveries::Discovered(const BoardItemProperty& row) {
    return UserAPI::GetCollectionData().boardCollection.contains(Key(row));
}

bool ItemDiscoveries::RewardTaken(const BoardItemProperty& row) {
    const auto& rewards = UserAPI::GetCollectionData().collectionRewards;
    auto it = rewards.find(Key(row));
    // An entry holding false counts as not taken, just like a missing one.
    return it != rewards.end() && it->second;
}

bool ItemDiscoveries::TakeReward(const BoardItemProperty& row) {
    if (RewardTaken(row) || !Discovered(row)) {
        return false;
    }
    // Marked before the diamond is given and the event raised, so listeners already see the reward
    // as taken.
    UserAPI::GetCollectionData().collectionRewards.insert_or_assign(Key(row), true);
    GameItemProvider::Provide(ItemType::Dia, 1);
    GameEvents::OnChangedCollectionSet().Raise();
    return true;
}

} // namespace game
