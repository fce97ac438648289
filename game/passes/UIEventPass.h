#pragma once
// The event pass screen ("eventPass"): the running pass's 20 levels with their free and
// pass-line rewards and the final row, the level and points, the time left, the button that
// buys the pass line and the one that buys the next level with diamonds. A dim lies over the
// rows not reached. Levels reached while the screen was closed show a notice; tapping it plays
// them in. Closing the screen with every reward received ends the run; a run that ends while
// the screen is open closes it.

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EventPass.h"
#include "game/passes/EventPassRewards.h"
#include "game/passes/EventPassSO.h"
#include "game/passes/UIEventPassRow.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/ViewController.h"

namespace game {

class EventPassManager;
class UIEventPass;
class UIViews;

class UIEventPassLevelUpButton : public engine::Component {
public:
    engine::Ref<engine::Text> lvText;

    void SetButton(UIEventPass& screen);
    void UpdateQty();
    void OnClick();
    int32_t CurrentDiaQty() const { return currentDiaQty_; }

private:
    engine::Ref<UIEventPass> screen_;
    int32_t currentDiaQty_ = 0;
    engine::Subscription click_;
};

class UIEventPass : public ViewController {
public:
    static constexpr const char* kName = "eventPass";
    static constexpr float kRowGap = UIEventPassRow::kHeight;
    static constexpr float kTopInset = 65;

    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::GameObject> levelUpGo;
    engine::Ref<engine::GameObject> levelDim;
    engine::Ref<engine::Text> levelTexts[2];
    engine::Ref<engine::Image> pointImage;
    engine::Ref<engine::Text> pointProgressText;
    engine::Ref<engine::GameObject> purchaseBtn;
    engine::Ref<engine::Text> priceText;
    engine::Ref<UILeftTimer> timer;
    engine::Ref<UIEventPassRow> finalRow;
    engine::Ref<UIEventPassLevelUpButton> levelUpButton;
    std::map<EventPassType, EventPassSO> eventPassSOs;

    void Setup(EventPassManager& manager) { manager_ = &manager; }
    UIEventPass& SetType(EventPassType type);
    EventPassType Type() const {
        return currentPassSo_ ? currentPassSo_->type : EventPassType::None;
    }
    const EventPassSO* PassSO() const { return currentPassSo_; }
    const EventPass* BoundPass() const;
    EventPassManager* Manager() const { return manager_; }
    int32_t CurrentLevel() const;
    int32_t CurrentPoints() const;
    int32_t PrevLevel() const;

    void GenerateCells();
    void UpdateLevel();
    void UpdatePrevProgress();
    void UpdateToNewProgress();
    void AutoScrollWithLevelDim(int32_t currentLevel);
    void OnPurchasePass();
    void ResetPasses();
    void ResetData();
    const std::vector<engine::Ref<UIEventPassRow>>& Rows() const { return rows_; }

    static UIEventPass* Build(UIViews& views);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnClose() override;
    void FixedUpdate() override;

private:
    void SetUp();
    void GenerateRewardProps();
    void ShowPoints(int32_t points, int32_t target, bool animate);
    void PlaceDim(int32_t level, bool animate);
    void UnlockRows(int32_t from, int32_t to, bool isUnlocked, std::function<void()> done);

    EventPassManager* manager_ = nullptr;
    const EventPassSO* currentPassSo_ = nullptr;
    std::vector<std::vector<EventPassCellProperty>> data_;
    std::vector<engine::Ref<UIEventPassRow>> rows_;
    bool bound_ = false;
    bool buying_ = false;
    bool setUp_ = false;
    engine::TweenHandle bar_;
    engine::TweenHandle dimMove_;
    engine::TweenHandle scroll_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
