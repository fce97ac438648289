#pragma once
// A gold work item of an out-game build, as the board sees it: the ability it may lend a board
// generator and that ability's level.

#include <cstdint>

namespace game {

class OutGameBuildWorkItem {
public:
    // Ability kinds the board reads; other values are ignored.
    static constexpr int32_t kUpgradeSpawnItemValue = 1;
    static constexpr int32_t kDoubling = 2;

    int32_t AbilityTypes = 0;
    int32_t AbilityLevel = 0;
};

} // namespace game
