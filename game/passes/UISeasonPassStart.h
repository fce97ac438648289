#pragma once
// The popup that announces a theme's season pass the first time it opens for the player. Its
// start button goes to the board and points the highlight at the order bar's season-pass cell,
// whose tap opens the pass; once the player has been there, it opens the pass directly.

#include <functional>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/data/SeasonPassType.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UISeasonPassStart : public ViewController {
public:
    static constexpr const char* _tutorialKey = "season_pass/start";
    static constexpr float kHole = 400;

    SeasonPassType type = SeasonPassType::None;
    // The theme's pass screen, and the order bar's cell with the bar's scroll to its start.
    std::function<ViewController*()> passView;
    std::function<engine::GameObject*()> orderCell;
    std::function<void(std::function<void()>)> scrollFirst;

    void OnClickStart();
    void StartTutorial();

    static UISeasonPassStart* Build(UIViews& views, SeasonPassType type);
    static std::string ViewName(SeasonPassType type);

private:
    void FollowUp();
    engine::SubscriptionSet clicks_;
};

} // namespace game
