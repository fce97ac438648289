/*
 * Finds character rows by id and uses them to mirror portraits and to note met characters in the
 * save. An unknown id is tolerated: its portrait counts as drawn facing right, and nothing is
 * saved for it.
 */
#include "game/orders/CharacterManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/json/EnumNames.h"
#include "game/data/UserAPI.h"

namespace game {

const CharacterProperty* CharacterManager::GetProp(int32_t characterId) const {
    for (const auto& row : data_.properties) {
        if (row.id == characterId) {
            return &row;
        }
    }
    return nullptr;
}

void CharacterManager::ConvertTransformDirection(engine::Transform& transform, int dir,
                                                 int32_t characterId) const {
    const CharacterProperty* row = GetProp(characterId);
    // Art drawn facing left has a negative drawing direction; unknown rows face right.
    int drawn = row && row->horizontalDirection < 0 ? -1 : 1;
    engine::Vec3 scale = transform.localScale();
    // The absolute value drops any earlier flip, so repeated calls don't toggle. For dir -1 and
    // left-drawn art, -drawn is 1 and the picture stays unmirrored.
    scale.x = std::fabs(scale.x) * static_cast<float>(dir < 0 ? -drawn : drawn);
    transform.SetLocalScale(scale);
}

void CharacterManager::AddCustomer(int32_t id) const {
    const CharacterProperty* row = GetProp(id);
    if (!row || !UserAPI::IsLoaded()) {
        return;
    }
    // An entry already in the collection is kept as it is.
    UserAPI::GetCollectionData().characterCollection.try_emplace(
        id, fmt::format("{}_{}", id, engine::EnumToString(row->type)));
}

} // namespace game
