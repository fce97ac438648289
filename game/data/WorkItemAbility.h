#pragma once
// What a shop floor's gold work item lends one generator on the board: a spawn-value upgrade or
// a doubling chance, at its level. The floor's work item holds it; the board reads it.

#include <cstdint>

namespace game {

struct WorkItemAbility {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kUpgradeSpawnItemValue = 1;
    static constexpr int32_t kDoubling = 2;

    int32_t AbilityTypes = kNone;
    int32_t AbilityLevel = 1;
};

} // namespace game
