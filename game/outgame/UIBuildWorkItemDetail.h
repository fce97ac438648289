#pragma once
// The work-item screen, opened by a tap on a running work item of a shop floor: the cycle's
// countdown and progress, and three upgrade rows paid with stars (the board bonus of a gold
// item, a shorter cycle, a bigger payout). Holding an upgrade button buys level after level
// while the stars last; the first refused step stops the repeat and opens the stars' low-resource
// screen. The screen keeps the floor id and work type, not the item, and finds the item again
// each time it needs it.

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class OutGameBuildWorkItem;
class RewindCutScene_Btn;
class UIThrottleButtonEvent;
class UIViews;

class UIBuildWorkItemDetail : public ViewController {
public:
    static constexpr const char* kName = "buildWorkItemDetail";
    // Row order of every three-element field.
    static constexpr int kAbility = 0;
    static constexpr int kCharge = 1;
    static constexpr int kReward = 2;

    // Scene references
    engine::Ref<engine::Text> txtRemainTime;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtMsg;
    std::array<engine::Ref<engine::Text>, 3> txtLevels;
    std::array<engine::Ref<engine::Text>, 2> txtStats0;
    std::array<engine::Ref<engine::Text>, 2> txtStats1;
    std::array<engine::Ref<engine::Text>, 2> txtStats2;
    std::array<engine::Ref<engine::Image>, 3> stars;
    std::array<engine::Ref<engine::Text>, 3> txtCosts;
    std::array<engine::Ref<engine::Text>, 3> txtBtnLabel;
    std::array<engine::Ref<engine::Button>, 3> btnStates;
    engine::Ref<engine::Text> txtAbilityName;
    engine::Ref<engine::Text> txtRewardName;
    engine::Ref<engine::Text> txtRewardQty;
    engine::Ref<engine::Text> txtStarPoint;
    engine::Ref<engine::Image> imgCh;
    engine::Ref<engine::Image> buildImg;
    std::array<engine::Ref<engine::Image>, 2> imgRewardItems;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<RewindCutScene_Btn> cutSceneBtn;
    engine::Ref<engine::GameObject> vertical;

    // Shows one work item; the caller opens the screen.
    UIBuildWorkItemDetail& SetBuildItem(const OutGameBuildWorkItem& workItem);
    void UpdateUI();
    void SetBuildItemText();
    void OnClickUpgrade(int idx);
    engine::Transform* VerticalTransform() const {
        return vertical ? &vertical->transform() : nullptr;
    }

    // The shown item, or null when none is set or its floor is gone.
    OutGameBuildWorkItem* Item() const;
    // The row's cost, and whether the row is at its cap.
    int32_t Cost(int idx) const;
    bool IsMax(int idx) const;

    // Lays the screen out in the registry, hidden.
    static UIBuildWorkItemDetail* Build(UIViews& views);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    int32_t buildId_ = 0;
    int32_t workType_ = 0;
    engine::Ref<UIThrottleButtonEvent> selectThrottleBtn;
    std::array<engine::Ref<UIThrottleButtonEvent>, 3> throttles_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
