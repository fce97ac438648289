/*
 * Applies the rules of one theme's pass to state that is mostly kept elsewhere: the record with
 * level and points sits in the manager, the claim flags in the user's log data. Points come in
 * through UpdatePassData, which climbs the levels; the level reached, the flags and the tier then
 * decide which rewards can be claimed. There are no quests until RebuildQuests is called, and
 * ClaimQuest just returns points, so its caller must pass them to UpdatePassData.
 */
#include "game/passes/SeasonPassTrack.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/passes/SeasonPassManager.h"

namespace game {

const std::vector<std::string>& SeasonPassTrack::RewardValues() {
    static const std::vector<std::string> values{"401_5",  "601_5",  "1001_1", "1002_1",
                                                 "1003_1", "1005_1", "1006_1"};
    return values;
}

SeasonPassTrack::SeasonPassTrack(SeasonPassType type, SeasonPassSO levels, SeasonPassQuestSO quests,
                                 SeasonPassManager& manager, QuestManager* questManager)
    : type_(type), levels_(std::move(levels)), questTable_(std::move(quests)), manager_(manager),
      questManager_(questManager) {}

std::shared_ptr<SeasonPass> SeasonPassTrack::CurrentPass() const {
    return manager_.GetSeasonPass(type_);
}

// Level N is the top, so endless mode starts on reaching it, not one level later.
bool SeasonPassTrack::IsInfiniteMode() const {
    return CurrentPass()->currentLevel > PassCount() - 1;
}

bool SeasonPassTrack::IsBasicPurchased() const {
    return SeasonPassManager::IsSeasonPassBasic(type_);
}

bool SeasonPassTrack::IsPlusPurchased() const {
    return SeasonPassManager::IsSeasonPassPlus(type_);
}

bool SeasonPassTrack::IsRewardable() const {
    for (const auto& row : levels_.properties) {
        if (CanGetFree(row.level) || CanGetPremium(row.level)) {
            return true;
        }
    }
    for (const auto& quest : quests_) {
        if (quest->IsCompletePossible()) {
            return true;
        }
    }
    return false;
}

int32_t SeasonPassTrack::FinishedCount() const {
    int32_t count = 0;
    for (const auto& quest : quests_) {
        // A claimed quest is no longer claimable, so both states are tested to keep it in the
        // count.
        if (!quest->IsInfiniteQuest() && (quest->IsCompletePossible() || quest->IsComplete())) {
            ++count;
        }
    }
    return count;
}

// currentPoints holds what is left toward the next level, not a total. Level 1 is given free, so
// row 1's cost is not charged. Say row 2 costs 100 and row 3, the top, costs 200: at level 1 with
// 50 points, adding 3300 makes 3350, level 2 leaves 3250, level 3 leaves 3050, and one endless
// reward leaves 50.
void SeasonPassTrack::UpdatePassData(int32_t point, engine::Vec3 from) {
    auto pass = CurrentPass();
    const int32_t n = PassCount();
    pass->currentPoints += point;
    if (pass->currentLevel <= 0) {
        pass->currentLevel = 1;
    }
    while (pass->currentLevel <= n - 1 &&
           pass->currentPoints >= levels_.CurrentLevelPoint(pass->currentLevel)) {
        pass->currentPoints -= levels_.CurrentLevelPoint(pass->currentLevel);
        ++pass->currentLevel;
    }
    int32_t endless = 0;
    if (pass->currentLevel > n - 1) {
        while (pass->currentPoints >= InfinitePointsRequired) {
            pass->currentPoints -= InfinitePointsRequired;
            ++endless;
        }
    }
    // The record is stored with the points already taken off before an endless reward is given, so
    // stopping between the two cannot pay the same points again.
    manager_.UpdatePass(type_, pass);
    for (int32_t i = 0; i < endless; ++i) {
        GiveInfiniteReward(from);
    }
}

void SeasonPassTrack::GiveInfiniteReward(engine::Vec3 from) {
    const auto& values = RewardValues();
    // Both bounds are inclusive, so the last index is size - 1; with an empty list this would wrap
    // around.
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    GameItemProvider::Params params;
    params.ThrowStartPos = from;
    params.ItemValue = values[pick(engine::Engine::Current().random())];
    GameItemProvider::Provide(ItemType::BoardItem, 1, params);
}

const SeasonPassProperty* SeasonPassTrack::Row(int32_t level) const {
    for (const auto& row : levels_.properties) {
        if (row.level == level) {
            return &row;
        }
    }
    return nullptr;
}

// The key is built from the side, the theme and the level, and holds no season. A flag therefore
// stays set into the next season until ResetAll clears it.
std::string SeasonPassTrack::CellKey(const char* side, int32_t level) const {
    return std::string(kCellPrefix) + "/" + side + "/" + SeasonPassManager::LowerName(type_) + "/" +
           std::to_string(level);
}

bool SeasonPassTrack::IsFreeReceived(int32_t level) const {
    return UserAPI::GetLogData(CellKey("free", level), 0) == 1;
}

bool SeasonPassTrack::IsPremiumReceived(int32_t level) const {
    return UserAPI::GetLogData(CellKey("premium", level), 0) == 1;
}

// A level without a row cannot be claimed, and GetFreeReward relies on this when it follows Row's
// pointer.
bool SeasonPassTrack::CanGetFree(int32_t level) const {
    return Row(level) && !IsFreeReceived(level) && CurrentPass()->currentLevel >= level;
}

bool SeasonPassTrack::CanGetPremium(int32_t level) const {
    return Row(level) && !IsPremiumReceived(level) && CurrentPass()->currentLevel >= level &&
           IsAnyPurchased();
}

namespace {

void Pay(const MissionCellProperty& reward, engine::Vec3 from) {
    GameItemProvider::Params params;
    params.ThrowStartPos = from;
    params.ItemValue = reward.itemValue;
    GameItemProvider::Provide(reward.itemType, reward.qty, params);
}

} // namespace

SeasonPassTrack::Claim SeasonPassTrack::GetFreeReward(int32_t level, engine::Vec3 from) {
    if (IsFreeReceived(level)) {
        return Claim::Received;
    }
    if (!CanGetFree(level)) {
        return Claim::NotReached;
    }
    // The flag goes first and the record is saved with the grant, so a second tap, a restart
    // or a failing icon never pays twice.
    UserAPI::UpdateLogData(CellKey("free", level), 1);
    Pay(Row(level)->basicRewardProperty, from);
    UserAPI::SaveAllData(false);
    return Claim::Paid;
}

SeasonPassTrack::Claim SeasonPassTrack::GetPremiumReward(int32_t level, engine::Vec3 from) {
    // The tier is asked first, so without one the answer is NoTier even for a level already
    // received or not yet reached.
    if (!IsAnyPurchased()) {
        return Claim::NoTier;
    }
    if (IsPremiumReceived(level)) {
        return Claim::Received;
    }
    if (!CanGetPremium(level)) {
        return Claim::NotReached;
    }
    UserAPI::UpdateLogData(CellKey("premium", level), 1);
    GameItemProvider::ProvideRows(
        Row(level)->premiumRewardProperty,
        [](const MissionCellProperty& reward) {
            return GameItemProvider::Reward{reward.itemType, reward.qty, reward.itemValue};
        },
        {.ThrowStartPos = from});
    UserAPI::SaveAllData(false);
    return Claim::Paid;
}

void SeasonPassTrack::ResetAll() {
    for (const auto& row : levels_.properties) {
        UserAPI::UpdateLogData(CellKey("free", row.level), 0);
        UserAPI::UpdateLogData(CellKey("premium", row.level), 0);
    }
}

void SeasonPassTrack::RebuildQuests() {
    // This destroys the old quests, so references taken from Quests() before the call are dead.
    quests_.clear();
    if (!questManager_) {
        return;
    }
    for (const auto& row : questTable_.Properties) {
        quests_.push_back(std::make_unique<SeasonPassQuest>(row, *questManager_));
    }
}

// Multiplying before dividing keeps the half: 25 points give 75 / 2 = 37, rounded down.
int32_t SeasonPassTrack::QuestPoints(const SeasonPassQuest& quest) const {
    const int32_t qty = quest.RewardQty();
    return IsPlusPurchased() ? qty * 3 / 2 : qty;
}

int32_t SeasonPassTrack::ClaimQuest(SeasonPassQuest& quest) {
    if (!quest.IsCompletePossible()) {
        return 0;
    }
    const int32_t points = QuestPoints(quest);
    quest.Complete();
    return points;
}

bool SeasonPassTrack::GrantTier(const std::string& sku) {
    auto pass = CurrentPass();
    // A product counts when it matches either the record's own sku or the theme's fixed name.
    if (sku == pass->sku || sku == SeasonPassManager::BasicSku(type_)) {
        SeasonPassManager::SetBasicPurchased(type_);
        return true;
    }
    if (sku == pass->plusSku || sku == pass->upgradeSku ||
        sku == SeasonPassManager::PlusSku(type_) || sku == SeasonPassManager::UpgradeSku(type_)) {
        // The tier's points come with the tier, once: a purchase delivered again finds the
        // tier owned and adds nothing.
        if (SeasonPassManager::IsSeasonPassPlus(type_)) {
            engine::Log::Info("SeasonPassTrack", "{} already owns the plus tier; no points added",
                              SeasonPassManager::Name(type_));
            return true;
        }
        // The flag is set before the points are added, and UpdatePassData also lifts a pass still
        // at level 0 to level 1.
        SeasonPassManager::SetPlusPurchased(type_);
        UpdatePassData(kTierPoints);
        return true;
    }
    return false;
}

} // namespace game
