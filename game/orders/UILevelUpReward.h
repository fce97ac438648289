#pragma once
// The level screen, opened from the HUD's level badge: the experience bar, the level, and the
// rewards of one level with a claim button. Levels are claimed one at a time, oldest first;
// with nothing left to claim it shows the next level's rewards with the button off.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/LevelUpRewardData.h"
#include "game/ui/ViewController.h"

namespace game {

class LevelUpRewardManager;
class UIViews;

class UILevelUpReward : public ViewController {
public:
    static constexpr const char* kName = "levelUpReward";

    // Scene references
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::GameObject> txtReward;
    engine::Ref<engine::GameObject> rootRewardCell;
    engine::Ref<engine::Text> txtRewardLevel;
    engine::Ref<engine::Button> btn;
    // Called after a claim.
    std::function<void()> OnRewarded;

    void UpdateUI();
    void UpdatePendingRewards();
    void ShowNextAvailableReward();
    void OnLevelReward(int32_t level);
    bool IsReceivable() const;
    void UpdateLevelUpButton(bool isAvailable);
    int32_t FindNextRewardLevel() const;
    bool IsRewardEnable() const;
    void OnClickBtn();

    int32_t displayedLevel() const { return displayedLevel_; }
    const std::vector<int32_t>& pendingRewards() const { return pendingRewards_; }

    // Lays the screen out in the registry, hidden; `rewards` finds the level rewards.
    static UILevelUpReward* Build(UIViews& views, std::function<LevelUpRewardManager*()> rewards);

protected:
    void OnWillOpen() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LevelUpRewardManager* Rewards() const { return rewards_ ? rewards_() : nullptr; }
    void ClearCells();

    std::function<LevelUpRewardManager*()> rewards_;
    const LevelUpRewardProperty* prop_ = nullptr;
    int32_t displayedLevel_ = -1;
    std::vector<int32_t> pendingRewards_;
    bool claiming_ = false;
    engine::Subscription available_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
