#pragma once
// The play session's controller in the game scene: it sets up the board and the out-game view,
// hands every frame's touches on the board to the board's router (game/board/
// BoardTouchRouting.h), turns the back key into its fixed sequence of close, switch and quit,
// and switches between the two views behind the screen transition.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/board/BoardTouchRouting.h"
#include "game/data/GameMode.h"
#include "game/events/EventTouchRouting.h"
#include "game/ui/ViewSwitch.h"

namespace game {

struct EventItemProperty;
class HandleInGameTutorial;
class InGameMain;
class OutGameMain;
class UIViews;

class GameController : public ViewSwitch {
public:
    // The controller of the running game scene, or none.
    static GameController* Instance();

    // Sets up both views, the board's first; then the board shows.
    engine::Task<> InitGameController(InGameMain* inGame, OutGameMain* outGame, UIViews* views);

    // Hands each shop floor's ability work item to the generator its pair of floors boosts
    // (floors 1 and 2 the generator of build number 2's event row, 3 and 4 that of 4's, ...).
    void BindBoardItemAbility();

    // The event box's rules. At start every row that fired in the past gives its generator
    // the extra spawn again (the items themselves are in the saved box); later a row fires on
    // reaching its level, on its order starting and on its floor being added: its items go
    // into the box and its generator gets the spawn.
    void InitEventItemBox();
    void CheckEventItem(const EventItemProperty* prop);
    // A level's row fires once: the last level whose row was looked at is kept in the record,
    // so the level screen's claims and the start-up's level announcement fire nothing again.
    void OnUserLevelUp(int32_t level);
    static constexpr const char* kEventItemLevelKey = "event_item/user_lv";
    // How long the order bar takes to scroll back to its first cell on the way to the street.
    static constexpr float kScrollFirstSeconds = 0.1f;

    void GoToInGame(std::function<void()> callback) override;
    void GoToOutGame() override;
    void OnBackButtonPressed();

    bool IsInGameMode() const override;
    bool IsOutGameMode() const;
    bool IsInGameInitCheck() const { return static_cast<bool>(InGame); }

    engine::Ref<InGameMain> InGame;
    engine::Ref<OutGameMain> OutGame;
    // The first-play tutorial, made with the views.
    engine::Ref<HandleInGameTutorial> Tutorial;
    // While set, touches and the back key are ignored.
    bool PreventInput = false;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowInGame(bool board);

    engine::Ref<UIViews> views_;
    // The sound's question whether the street is shown, and the screens' sounds and taps.
    engine::Subscription soundViews_;
    engine::SubscriptionSet screenSounds_;
    BoardTouchRouting touches_;
    EventTouchRouting eventTouches_;
    engine::SubscriptionSet eventRules_;
    int32_t levelMark_ = 0;
    engine::Subscription report_;
    engine::Subscription tutorialReport_;
    engine::Subscription textFitReport_;
};

} // namespace game
