#pragma once
// The complete-reward screen, opened by a finished floor's reward button: the floor's name,
// its manager and the rewards for finishing its decoration, claimed with one button. The claim
// runs the reward button's completion (which records the claim, pays and opens the next floor)
// once: a second tap, or a claim of a floor whose reward was already taken, only closes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/BuildData.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

// One reward of the list: its icon and amount; a board item carries the book's info mark.
class UIBuildCompleteRewardCell : public engine::Component {
public:
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::GameObject> goInfo;
    OutGameBuildRewardProperty reward;

    void SetReward(const OutGameBuildRewardProperty& row);
    // Builds one cell under the parent.
    static UIBuildCompleteRewardCell* Build(engine::Transform* parent, int index);
};

class UIBuildCompleteReward : public ViewController {
public:
    static constexpr const char* kName = "buildCompleteReward";

    // Set by the reward button: hides it, records the claim and opens the next floor.
    std::function<void()> onRewarded;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Image> img_ch;
    engine::Ref<engine::Image> store_Img;
    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::Button> btnReward;

    UIBuildCompleteReward& SetBuild(int32_t buildId);
    void OnClickReward();
    int32_t BuildId() const { return buildId_; }

    static UIBuildCompleteReward* Build(UIViews& views);

private:
    int32_t buildId_ = 0;
    bool claiming_ = false;
    engine::SubscriptionSet clicks_;
};

} // namespace game
