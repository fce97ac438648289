/*
 * Runs one timed work item: a cycle is a saved start tick, and progress is worked out afresh from
 * the current time, so nothing has to count while the game is closed. The constructor restores
 * levels and start tick, SetWorkEnable begins or resumes a cycle, HandleWork moves it to Finish,
 * and Reward ends it and returns the payout. A caller that wants another cycle calls Work after
 * Reward. Levels go to the upgrade record, the start tick to PlayerPrefs and the collected flag to
 * the log data, with saveKey_ as their common prefix.
 */
#include "game/outgame/OutGameBuildWorkItem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameSound.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

// These suffixes are joined to the save key with no separator, giving for example
// "build/1/work_item/0charge_level". They are part of the stored format, so a changed spelling
// would make existing saves read as level 1.
constexpr const char* kChargeLevel = "charge_level";
constexpr const char* kRewardLevel = "reward_level";
constexpr const char* kAbilityLevel = "ability_level";
constexpr const char* kCompleted = "completed";
constexpr const char* kTick = "TICK";

int32_t SavedLevel(const std::string& key) {
    const auto& levels = UserAPI::GetUpgradeData().UpgradeLevel;
    auto it = levels.find(key);
    return it == levels.end() ? 1 : it->second;
}

// A saved level outside 1..cap (an edited or restored save, a shortened table) is brought
// back into it, so that no later lookup reads past the table.
int32_t Clamped(int32_t level, int32_t cap) {
    return std::max(1, std::min(level, std::max(cap, 1)));
}

} // namespace

OutGameBuildWorkItem::OutGameBuildWorkItem(int32_t buildId, int32_t workType, int32_t abilityType,
                                           const OutGameBuildWorkItemProperty& prop,
                                           const OutGameBuildProperty& buildProp,
                                           int32_t doublingRows)
    : WorkItemAbility{abilityType, 1}, buildId_(buildId), workType_(workType), prop_(&prop),
      buildProp_(&buildProp),
      saveKey_("build/" + std::to_string(buildId) + "/work_item/" + std::to_string(workType)) {
    chargeLevel_ = Clamped(SavedLevel(saveKey_ + kChargeLevel), prop.maxLevel);
    rewardLevel_ = Clamped(SavedLevel(saveKey_ + kRewardLevel), prop.maxLevel);
    // An ability of another type gets cap 0. Clamped still yields level 1 for it, and since 1 >= 0
    // IsMaxAbilityLevel is true, so AbilityLevelUp does nothing.
    abilityCap_ = abilityType == kUpgradeSpawnItemValue ? kSpawnValueAbilityCap
                  : abilityType == kDoubling            ? std::max(doublingRows, 0)
                                                        : 0;
    AbilityLevel = Clamped(SavedLevel(saveKey_ + kAbilityLevel), abilityCap_);
    // An item that has not been collected yet loads as finished, so its first payout is ready as
    // soon as it is enabled. After the first Complete the stored flag is 1 and later payouts have
    // to wait out a cycle.
    Finish = UserAPI::GetLogData(saveKey_ + kCompleted, 0) != 1;
    start_ = engine::DateTime(WorkingStartTick());
}

int64_t OutGameBuildWorkItem::WorkingStartTick() const {
    auto text = engine::PlayerPrefs::GetString(saveKey_ + kTick, "0");
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number: "12a" parses as 12 but stops before the end, so it is
    // refused too. The 0 returned then lets SetWorkEnable start a fresh cycle.
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0 ||
        ticks > engine::DateTime::MaxTicks) {
        engine::Log::Warn("OutGame", "{}: unreadable start tick '{}', no cycle", saveKey_, text);
        return 0;
    }
    return ticks;
}

void OutGameBuildWorkItem::SetWorkEnable(bool enable) {
    enabled_ = enable;
    // A start restored from the last session is kept, so enabling after a load resumes that cycle
    // instead of restarting it.
    if (enable && start_.Ticks() == 0) {
        Work();
    }
}

void OutGameBuildWorkItem::Work() {
    start_ = TimeProvider::Now();
    engine::PlayerPrefs::SetString(saveKey_ + kTick, std::to_string(start_.Ticks()));
    engine::PlayerPrefs::Save();
    HandleWork();
}

void OutGameBuildWorkItem::HandleWork() {
    // Finish stays set until Complete clears it, so a ready item is not timed again.
    if (!enabled_ || start_.Ticks() == 0 || Finish) {
        return;
    }
    Working = true;
    ElapsedChargeSec = (TimeProvider::Now() - start_).TotalSeconds();
    RemainChargeSec = ChargeSec() - ElapsedChargeSec;
    // With a charge time of 60 and 59.2 seconds elapsed, 0.8 remain and the item counts as ready.
    if (RemainChargeSec < 1.0) {
        Finish = true;
    }
}

void OutGameBuildWorkItem::Complete() {
    start_ = engine::DateTime();
    engine::PlayerPrefs::SetString(saveKey_ + kTick, "0");
    engine::PlayerPrefs::Save();
    Working = false;
    Finish = false;
    UserAPI::UpdateLogData(saveKey_ + kCompleted, 1);
}

int32_t OutGameBuildWorkItem::Reward() {
    Complete();
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
    return RewardValue();
}

void OutGameBuildWorkItem::SaveLevel(const char* suffix, int32_t level) {
    UserAPI::GetUpgradeData().UpgradeLevel.insert_or_assign(saveKey_ + suffix, level);
}

void OutGameBuildWorkItem::ChargeLevelUp() {
    chargeLevel_ = std::min(chargeLevel_ + 1, prop_->maxLevel);
    SaveLevel(kChargeLevel, chargeLevel_);
}

void OutGameBuildWorkItem::RewardLevelUp() {
    rewardLevel_ = std::min(rewardLevel_ + 1, prop_->maxLevel);
    SaveLevel(kRewardLevel, rewardLevel_);
}

void OutGameBuildWorkItem::AbilityLevelUp() {
    if (IsMaxAbilityLevel()) {
        return;
    }
    AbilityLevel = std::min(AbilityLevel + 1, abilityCap_);
    SaveLevel(kAbilityLevel, AbilityLevel);
}

int32_t OutGameBuildWorkItem::ChargeSec() const {
    // Level 1 takes the full duration. With duration 600 and decreaseDuration 20, level 3 takes
    // 600 - 20 * 2 = 560 seconds, and NextChargeSec gives 540.
    return prop_->duration - prop_->decreaseDuration * (chargeLevel_ - 1);
}

int32_t OutGameBuildWorkItem::NextChargeSec() const {
    return prop_->duration - prop_->decreaseDuration * chargeLevel_;
}

int32_t OutGameBuildWorkItem::ChargeCost() const {
    return prop_->cost + prop_->addCost * (chargeLevel_ - 1);
}

int32_t OutGameBuildWorkItem::RewardCost() const {
    return prop_->cost + prop_->addCost * (rewardLevel_ - 1);
}

int32_t OutGameBuildWorkItem::AbilityCost() const {
    return buildProp_->abilityCost + buildProp_->abilityAddCost * (AbilityLevel - 1);
}

int32_t OutGameBuildWorkItem::RewardValue() const {
    return prop_->value + prop_->addValue * (rewardLevel_ - 1);
}

int32_t OutGameBuildWorkItem::NextRewardValue() const {
    // The cap is not applied here, so at the top level this describes a level that cannot be
    // reached; IsMaxRewardLevel tells the two cases apart.
    return prop_->value + prop_->addValue * rewardLevel_;
}

} // namespace game
