#pragma once
// One season-pass quest on its screen: the action's icon and name, the goal's gauge, the points
// and the time left in its period. Shown with its goal reached, it claims the quest and hands the
// points to the screen's queue, then moves itself to the end of the list.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UILeftTimer.h"

namespace game {

class SeasonPassQuest;
class UISeasonPass;

class UISeasonPassQuestCell : public engine::Component {
public:
    static constexpr float kHeight = 96;
    static constexpr float kWidth = 640;

    engine::Ref<engine::GameObject> completeDim;
    engine::Ref<engine::Image> questIcon;
    engine::Ref<engine::Text> questName;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Text> gaugeValue;
    engine::Ref<engine::Text> reward;
    engine::Ref<UILeftTimer> remainTime;

    void SetQuest(SeasonPassQuest* quest, UISeasonPass& seasonPass);
    SeasonPassQuest* Quest() const { return quest_; }
    void UpdateUI();
    void ProgressAnimation();

    // The countdown text: days when any are left, then hours, minutes and seconds.

    static UISeasonPassQuestCell* Build(engine::Transform* parent);

protected:
    void Update() override;

private:
    engine::Task<> FillTo(float target);
    engine::Task<> AfterClaim();

    SeasonPassQuest* quest_ = nullptr;
    engine::Ref<UISeasonPass> seasonPass_;
    engine::TweenHandle fillTweener_;
    float currentFillAmount_ = 0;
};

} // namespace game
