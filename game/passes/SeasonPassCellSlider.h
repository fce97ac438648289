#pragma once
// The banner that slides in on the game screen when a season-pass quest reaches its goal: the
// action's icon and name, the goal, and a gauge that fills to a check mark. Each quest is
// announced once until the banner's memory is cleared: at the first start of the game on a
// new day, and whenever a pass ends.

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/GameActionType.h"

namespace game {

class SeasonPassQuest;

class SeasonPassCellSlider : public engine::Component {
public:
    static constexpr const char* SHOWN_ID_KEY = "season_pass/cell_slider";
    static constexpr const char* kPeriodId = "season_pass_slider";
    static constexpr float kSlide = 305;

    engine::Ref<engine::Image> questIcon;
    engine::Ref<engine::Text> questName;
    engine::Ref<engine::Image> gaugeFill;
    engine::Ref<engine::Text> questGoal;
    engine::SpritePtr checkSprite;

    void ShowCell(bool isComplete, SeasonPassQuest* quest);
    void ResetShownIds();
    void ShowAnim();
    void SetItem(GameActionType action);
    void LoadShownIds();
    void SaveShownIds();
    void UpdateDLC();
    const std::set<int32_t>& ShownIds() const { return shownId_; }

    // The banner on the game screen's layer, resting just off its left edge.
    static SeasonPassCellSlider* Build(engine::Transform* parent);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> Play(uint64_t gen);

    float defaultX_ = 0;
    std::set<int32_t> shownId_;
    std::unique_ptr<DateLifeCycle> dlc_;
    engine::SpritePtr actionSprite_;
    uint64_t generation_ = 0;
    engine::SubscriptionSet subs_;
};

} // namespace game
