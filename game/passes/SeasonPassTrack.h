#pragma once
// The rules of one theme's season pass, which its screen, cells and popups ask: the points rule
// with the endless rewards past the top level, the level rewards (free, and premium with a tier)
// each paid once per season, the quests and their points, and the tiers a purchase grants. The
// record is asked of the manager at every step, so a pass that ended is never written back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/SeasonPass.h"
#include "game/data/SeasonPassType.h"
#include "game/passes/SeasonPassQuest.h"
#include "game/passes/SeasonPassQuestSO.h"
#include "game/passes/SeasonPassSO.h"

namespace game {

class QuestManager;
class SeasonPassManager;

class SeasonPassTrack {
public:
    static constexpr int32_t InfinitePointsRequired = 3000;
    static constexpr int32_t kTierPoints = 2000;
    // The daily and weekly quests the order bar counts against.
    static constexpr int32_t kCountedQuests = 9;
    static constexpr const char* kCellPrefix = "season_pass/cell";
    // The board items the endless mode pays, one at random per 3000 points.
    static const std::vector<std::string>& RewardValues();

    SeasonPassTrack(SeasonPassType type, SeasonPassSO levels, SeasonPassQuestSO quests,
                    SeasonPassManager& manager, QuestManager* questManager);

    // The record and what it says
    SeasonPassType Type() const { return type_; }
    const SeasonPassSO& Levels() const { return levels_; }
    std::shared_ptr<SeasonPass> CurrentPass() const;
    int32_t PassCount() const { return levels_.PassCount(); }
    bool IsInfiniteMode() const;
    bool IsBasicPurchased() const;
    bool IsPlusPurchased() const;
    bool IsAnyPurchased() const { return IsBasicPurchased() || IsPlusPurchased(); }
    // Some level reward or quest can be claimed.
    bool IsRewardable() const;
    // Daily and weekly quests reached or claimed.
    int32_t FinishedCount() const;

    // Adds points (0 starts a pass at level 1), climbs the levels, pays an endless reward per
    // 3000 points past the top, stores and saves. `from` is where endless rewards fly from.
    void UpdatePassData(int32_t point, engine::Vec3 from = {});

    // Level rewards
    enum class Claim { Paid, NotReached, NoTier, Received };
    bool IsFreeReceived(int32_t level) const;
    bool IsPremiumReceived(int32_t level) const;
    bool CanGetFree(int32_t level) const;
    bool CanGetPremium(int32_t level) const;
    // Pays the level's reward once; anything else says why nothing was paid.
    Claim GetFreeReward(int32_t level, engine::Vec3 from = {});
    Claim GetPremiumReward(int32_t level, engine::Vec3 from = {});
    // Clears every claim flag of the theme (a new season).
    void ResetAll();

    // Quests, rebuilt from the table with their periods checked.
    void RebuildQuests();
    const std::vector<std::unique_ptr<SeasonPassQuest>>& Quests() const { return quests_; }
    // The points a quest's claim pays: half as much again with the plus tier.
    int32_t QuestPoints(const SeasonPassQuest& quest) const;
    // Claims a reached quest and returns the points to add (the screen adds them), or 0 when
    // it could not be claimed.
    int32_t ClaimQuest(SeasonPassQuest& quest);

    // A paid product of this theme: sets its tier; plus and upgrade add 2000 points. False for
    // another product.
    bool GrantTier(const std::string& sku);

private:
    const SeasonPassProperty* Row(int32_t level) const;
    std::string CellKey(const char* side, int32_t level) const;
    void GiveInfiniteReward(engine::Vec3 from);

    SeasonPassType type_;
    SeasonPassSO levels_;
    SeasonPassQuestSO questTable_;
    SeasonPassManager& manager_;
    QuestManager* questManager_;
    std::vector<std::unique_ptr<SeasonPassQuest>> quests_;
};

} // namespace game
