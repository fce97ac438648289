#pragma once
// One of a shop floor's two idle-income work items: once the floor's manager is hired it counts
// a cycle on the wall clock and, when the cycle is over, is ready to collect its gold or energy.
// The start of the running cycle lives in the platform's key-value store, so time passes while
// the game is closed. Its charge, reward and ability levels live in the save record's upgrade
// section under the item's save key; the gold item's ability is what the board reads to boost
// one generator.

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"
#include "game/data/WorkItemAbility.h"
#include "game/data/tables/BuildData.h"

namespace game {

class OutGameBuildWorkItem : public WorkItemAbility {
public:
    static constexpr int32_t kWorkTypeGold = 0;
    static constexpr int32_t kWorkTypeEnergy = 1;

    static constexpr int32_t kSpawnValueAbilityCap = 10;

    // Reads the levels, the collected flag and the running cycle's start. `doublingRows` is the
    // doubling table's row count, the cap of a doubling ability.
    OutGameBuildWorkItem(int32_t buildId, int32_t workType, int32_t abilityType,
                         const OutGameBuildWorkItemProperty& prop,
                         const OutGameBuildProperty& buildProp, int32_t doublingRows);

    int32_t BuildId() const { return buildId_; }
    int32_t WorkType() const { return workType_; }
    const OutGameBuildWorkItemProperty& Prop() const { return *prop_; }
    const OutGameBuildProperty& BuildProp() const { return *buildProp_; }
    // "build/{id}/work_item/{type}"; every stored value's key is this with a suffix.
    const std::string& SaveKey() const { return saveKey_; }

    // The timer. Enabling starts a cycle when none runs.
    void SetWorkEnable(bool enable);
    bool WorkEnabled() const { return enabled_; }
    // Starts a cycle now.
    void Work();
    // Refreshes the running cycle; sets Finish when less than a second is left.
    void HandleWork();
    // Ends the cycle and marks the item collected once.
    void Complete();
    // Complete() and the payout the caller grants.
    int32_t Reward();

    // Level-ups, each kept to its cap and saved. Payment is the caller's.
    void ChargeLevelUp();
    void RewardLevelUp();
    void AbilityLevelUp();

    int32_t ChargeLevel() const { return chargeLevel_; }
    int32_t RewardLevel() const { return rewardLevel_; }
    int32_t AbilityCap() const { return abilityCap_; }

    int32_t ChargeSec() const;
    int32_t NextChargeSec() const;
    int32_t ChargeCost() const;
    int32_t RewardCost() const;
    int32_t AbilityCost() const;
    int32_t RewardValue() const;
    int32_t NextRewardValue() const;
    bool IsMaxChargeLevel() const { return chargeLevel_ >= prop_->maxLevel; }
    bool IsMaxRewardLevel() const { return rewardLevel_ >= prop_->maxLevel; }
    bool IsMaxAbilityLevel() const { return AbilityLevel >= abilityCap_; }

    // The running cycle's start in ticks, 0 for none.
    int64_t WorkingStartTick() const;

    bool Finish = false;
    bool Working = false;
    double ElapsedChargeSec = 0;
    double RemainChargeSec = 0;

private:
    void SaveLevel(const char* suffix, int32_t level);

    int32_t buildId_;
    int32_t workType_;
    const OutGameBuildWorkItemProperty* prop_;
    const OutGameBuildProperty* buildProp_;
    std::string saveKey_;
    int32_t chargeLevel_ = 1;
    int32_t rewardLevel_ = 1;
    int32_t abilityCap_ = 0;
    bool enabled_ = false;
    engine::DateTime start_;
};

} // namespace game
