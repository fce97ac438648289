#pragma once
// The order bar's season-pass cell: the theme's icon, the daily and weekly quests finished out
// of nine with its gauge, the time left and a red dot while something can be claimed. Binding it
// initialises the theme's pass screen; a tap opens it. When the season's time runs out the cell
// hides itself and the bar closes up.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SeasonPassState.h"
#include "game/passes/SeasonPassIconSO.h"

namespace game {

class SeasonPassQuest;
class UISeasonPass;

class UISeasonPassOrderListCell : public engine::Component {
public:
    static constexpr float UPDATE_INTERVAL = 1.0f;
    static constexpr engine::Vec2 kSize{112, 116};

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> remainText;
    engine::Ref<engine::GameObject> indicator;
    const SeasonPassIconSO* passIconSo = nullptr;

    // Binds the cell to an open pass and initialises its screen; none hides the cell.
    void SetType(const SeasonPassState* state, UISeasonPass* pass);
    void SetLeftTime();
    void CheckIndicator(bool reached, SeasonPassQuest* quest);
    void OnPress();
    UISeasonPass* Pass() const { return seasonPass_.get(); }

    static UISeasonPassOrderListCell* Build(engine::Transform* parent);

protected:
    void Update() override;

private:
    engine::Ref<UISeasonPass> seasonPass_;
    std::optional<SeasonPassState> currentState_;
    float sinceUpdate_ = UPDATE_INTERVAL;
    engine::TweenHandle tween_;
    engine::Subscription progress_;
    engine::Subscription click_;
};

} // namespace game
