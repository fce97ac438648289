#pragma once
// The spawn rules of one generator group. The board keeps one per group, shared by every level
// of that generator; for now it holds the group and the out-game work item bound to it, whose
// doubling level the merge bonus reads.

#include <cstdint>

namespace game {

class OutGameBuildWorkItem;

class BoardOriginItem {
public:
    explicit BoardOriginItem(int32_t group) : group_(group) {}

    int32_t group() const { return group_; }

    // The out-game work item whose ability boosts this generator (none until one is bound).
    void SetAbilityWorkItem(const OutGameBuildWorkItem* item) { abilityItem_ = item; }
    // The level of a bound doubling ability; 0 without one.
    int32_t GetDoublingLevel() const;

private:
    int32_t group_;
    const OutGameBuildWorkItem* abilityItem_ = nullptr;
};

} // namespace game
