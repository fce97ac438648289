#include "game/board/BoardOriginItem.h"

#include "game/outgame/OutGameBuildWorkItem.h"

namespace game {

int32_t BoardOriginItem::GetDoublingLevel() const {
    if (abilityItem_ == nullptr || abilityItem_->AbilityTypes != OutGameBuildWorkItem::kDoubling) {
        return 0;
    }
    return abilityItem_->AbilityLevel;
}

} // namespace game
