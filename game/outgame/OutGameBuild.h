#pragma once
// One shop floor of the high street: its decorations in four groups, bought one at a time with
// gold (a group opens once the one before it is complete, and each completed group raises the
// floor's level, 1 to 4), its manager, and the manager's two work items. The floor's progress
// is kept in the save record's meta section under its id.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/data/MetaData.h"
#include "game/data/tables/BuildData.h"
#include "game/outgame/OutGameBuildCharacter.h"
#include "game/outgame/OutGameBuildDecoItem.h"
#include "game/outgame/OutGameBuildWorkItem.h"

namespace game {

class OutGameBuild {
public:
    static constexpr int32_t kGroupCount = 4;
    static constexpr int32_t kMaxLevel = 4;

    // `level` is the saved one; it is kept to 1..4. `doublingRows` caps a doubling ability.
    OutGameBuild(const OutGameBuildProperty& prop, int32_t level, int32_t doublingRows);
    OutGameBuild(const OutGameBuild&) = delete;
    OutGameBuild& operator=(const OutGameBuild&) = delete;

    int32_t ID() const { return prop_->id; }
    const OutGameBuildProperty& Prop() const { return *prop_; }
    int32_t Level() const { return level_; }

    void InitializeDecoItems();
    void UpdateDecoItemsAvailability();
    bool IsGroupFullyPurchased(int32_t group) const;
    void OnEquippedDecoItem(OutGameBuildDecoItem& decoItem);
    void LevelUp();

    std::vector<OutGameBuildDecoItem*> GetDecoItems(int32_t group) const;
    // The decorations of the groups up to the floor's level.
    std::vector<OutGameBuildDecoItem*> GetActiveDecoItems() const;
    OutGameBuildDecoItem* GetDecoItem(int32_t idx) const;
    const std::vector<std::unique_ptr<OutGameBuildDecoItem>>& DecoItems() const { return deco_; }

    // Every decoration placed (a floor without any counts as complete).
    bool IsFullCompleted() const;
    bool IsCompleteReward() const;
    // Records the complete reward as taken; granting it is the caller's.
    void CompleteReward();
    MetaData::OutGameBuildData ToData() const;
    // The per-step update of the work items.
    void Update();

    OutGameBuildWorkItem& GoldItem() { return gold_; }
    OutGameBuildWorkItem& EnergyItem() { return energy_; }
    OutGameBuildWorkItem& AbilityItem() { return gold_; }
    OutGameBuildCharacter& Character() { return character_; }

    std::function<void()> OnGroupCompleted;
    std::function<void(OutGameBuild&)> OnFullCompleted;
    std::function<void()> OnFullDeco;

private:
    const OutGameBuildProperty* prop_;
    int32_t level_;
    OutGameBuildWorkItem gold_;
    OutGameBuildWorkItem energy_;
    OutGameBuildCharacter character_;
    std::vector<std::unique_ptr<OutGameBuildDecoItem>> deco_;
};

} // namespace game
