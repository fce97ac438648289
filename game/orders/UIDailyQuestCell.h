#pragma once
// One row of the daily-quest screen: what the quest asks, its progress bar, its reward and the
// claim button, which is live once the goal is reached; a claimed quest shows its tick.

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Quest;
class QuestManager;

class UIDailyQuestCell : public engine::Component {
public:
    // Scene references
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> imgQuestIcon;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> txtRewardQty;
    // The claim button's looks: [0] live, [1] waiting.
    std::array<engine::Ref<engine::GameObject>, 2> btnStates;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::GameObject> goCompleteMark;
    engine::Ref<engine::GameObject> bubbleObject;

    // Run after a claim (the screen refreshes its bar).
    std::function<void()> OnReceiveComplete;

    void SetQuest(Quest* quest, QuestManager* mgr);
    Quest* quest() const { return quest_; }
    void UpdateUI();
    void SetTitle();
    // The claim button.
    void OnClickComplete();

    static constexpr float kWidth = 620;
    static constexpr float kHeight = 138;
    static UIDailyQuestCell* Build(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Quest* quest_ = nullptr;
    QuestManager* mgr_ = nullptr;
    engine::Subscription updates_;
    engine::Subscription click_;
};

} // namespace game
