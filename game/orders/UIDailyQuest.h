#pragma once
// The daily-quest screen: today's five quests with their progress and claim buttons, and the
// bar of claimed quests that leads to the total reward. It opens through its side button
// (BuildOpenButton), which any screen can place, or through OpenScreen.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/orders/UIDailyQuestCell.h"
#include "game/ui/ViewController.h"

namespace game {

class QuestManager;
class UIViews;

class UIDailyQuest : public ViewController {
public:
    static constexpr const char* kName = "dailyQuest";

    // Scene references
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::GameObject> goTotalRewardIndicator;
    std::vector<engine::Ref<UIDailyQuestCell>> cells;

    void UpdateProgressUI();
    // The total reward's button: pays once all of today's quests are claimed, else shows the
    // reward in the item book.
    void OnClickTotalReward();

    // Opens the registered screen; false when there is none.
    static bool OpenScreen();
    // A side button that opens the screen, with a badge while something can be claimed.
    static engine::Button* BuildOpenButton(engine::Transform* parent, engine::Vec2 position,
                                           engine::Vec2 anchor);
    // Lays the screen out in the screen registry, hidden, under its name.
    static UIDailyQuest* Build(UIViews& views);

protected:
    void Init() override;
    void OnWillOpen() override;

private:
    static QuestManager* Quests();

    engine::Ref<engine::Image> imgTotalReward_;
    engine::Subscription updates_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
