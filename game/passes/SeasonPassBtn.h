#pragma once
// The street HUD's season-pass button: shown while the current season's pass is open and
// unlocked, with the theme's icon, the time left and a red dot while something can be claimed;
// a tap opens the theme's pass.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SeasonPassState.h"

namespace game {

class SeasonPassQuest;
class UISeasonPass;

class SeasonPassBtn : public engine::Component {
public:
    static constexpr float UPDATE_INTERVAL = 1.0f;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> leftTimeText;
    engine::Ref<engine::GameObject> indicator;

    // What the button asks each time it is shown: the current season's pass (or null), whether
    // the street shows, whether the theme is unlocked, the theme's screen and its icon.
    std::function<const SeasonPassState*()> currentActive;
    std::function<bool()> isOutGame;
    std::function<bool(SeasonPassType)> isUnlocked;
    std::function<UISeasonPass*(SeasonPassType)> viewOf;
    std::function<engine::SpritePtr(SeasonPassType)> iconOf;

    // Decides the button again (each time its view shows).
    void Refresh();
    void SetLeftTime();
    void CheckIndicator(bool reached, SeasonPassQuest* quest);
    void OnPress();

    // "1d 03h", "02h 05m" or "04m 09s".
    static std::string FormatLeftTime(engine::TimeSpan left);

    // Puts the button's parts on the HUD's side button.
    static SeasonPassBtn* Attach(engine::GameObject& button);

protected:
    void Update() override;

private:
    engine::Ref<UISeasonPass> passView_;
    float sinceUpdate_ = UPDATE_INTERVAL;
    engine::Subscription progress_;
    engine::Subscription click_;
};

} // namespace game
