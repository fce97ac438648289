#pragma once
// A customer's quest screen. In start mode it introduces the character and what they ask for;
// in list mode it shows the quest's steps, each with its count, its reward and a claim button,
// and the clear rewards with the clear button, which takes effect once every step is claimed.
// One screen serves every character: it is filled for the character it opens for.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ItemType.h"
#include "game/ui/ViewController.h"

namespace game {

class CustomerQuest;
class UIViews;

// One step of the quest: its item, its count, its reward and its claim button.
class UICustomerQuestListCell : public engine::Component {
public:
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Image> imgReward;
    engine::Ref<engine::Text> txtRewardQty;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::Button> btnStates;
    engine::Ref<engine::GameObject> goCompleteMark;
    engine::Ref<engine::GameObject> goIndicator;
    engine::Ref<engine::GameObject> enableMark;
    // Set by the screen: a step was claimed.
    std::function<void()> onReceived;

    void SetQuest(CustomerQuest* quest, int idx);
    void UpdateUI();
    bool IsReceived() const;
    // The claim button: pays the step once it is reached.
    void OnClick();

    static constexpr float kHeight = 120;
    static UICustomerQuestListCell* Build(engine::Transform* parent);

private:
    CustomerQuest* quest_ = nullptr;
    int idx_ = 0;
    int32_t completeCount_ = 0;
    engine::Subscription click_;
};

// One clear reward, with the item book's button for a board item.
class UICustomerQuestRewardCell : public engine::Component {
public:
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtQty;
    engine::Ref<engine::GameObject> goInfo;

    void SetItem(ItemType itemType, int32_t qty, const std::string& itemValue);
    void OnClickInfo();

    static UICustomerQuestRewardCell* Build(engine::Transform* parent);

private:
    int32_t group_ = 0;
    int32_t value_ = 0;
    engine::Subscription click_;
};

class UICustomerQuest : public ViewController {
public:
    static constexpr const char* kName = "customerQuest";
    enum class UIType { StartMode = 0, ListMode = 1 };

    // Scene references.
    engine::Ref<engine::GameObject> goStartPanel;
    engine::Ref<engine::GameObject> goListPanel;
    engine::Ref<engine::GameObject> trReward;
    engine::Ref<engine::GameObject> rootListCell;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtStartLine;
    engine::Ref<engine::Image> imgCharacter;
    engine::Ref<engine::Button> btnReceive;
    engine::Ref<engine::GameObject> rewardInfos;
    std::vector<engine::Ref<UICustomerQuestListCell>> listCells;

    // Fills the screen for the character; false when the character has no quest.
    bool SetCustomerQuest(int32_t characterId);
    UICustomerQuest& SetUIType(UIType type);
    UIType uiType() const { return uiType_; }
    int32_t characterId() const { return characterId_; }
    // The clear button: pays the clear rewards and ends the quest once everything is claimed.
    void OnClickReward();
    void OnClickInfo();
    void UpdateUI();

    // Fills and opens the registered screen for the character; `onClose` runs once when it
    // next closes. False when there is no screen or the character has no quest.
    static bool OpenFor(int32_t characterId, UIType type, std::function<void()> onClose = {});
    static UICustomerQuest* Build(UIViews& views);

protected:
    void OnWillOpen() override;

private:
    CustomerQuest* quest_ = nullptr;
    int32_t characterId_ = 0;
    UIType uiType_ = UIType::StartMode;
    std::vector<engine::Ref<UICustomerQuestRewardCell>> rewardCells_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
