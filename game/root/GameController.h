#pragma once
// The play session's controller in the game scene: it sets up the board and the out-game view,
// routes every touch on the board to the touched item (hit-testing the point itself each
// frame), turns the back key into its fixed sequence of close, switch and quit, and switches
// between the two views behind the screen transition.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/data/GameMode.h"
#include "game/ui/ViewSwitch.h"

namespace game {

class BoardItemBehaviour;
class EventItemBehaviour;
class HandleInGameTutorial;
class InGameMain;
class OutGameMain;
class UIViews;

class GameController : public ViewSwitch {
public:
    // The window of a double tap and how close (world units) the second tap must land.
    static constexpr double kDoubleTapSeconds = 0.3;
    static constexpr float kDoubleTapReach = 0.18f;
    static constexpr double kEventDoubleTapSeconds = 0.4;

    // The controller of the running game scene, or none.
    static GameController* Instance();

    // Sets up both views, the board's first; then the board shows.
    engine::Task<> InitGameController(InGameMain* inGame, OutGameMain* outGame, UIViews* views);

    // Hands each shop floor's ability work item to the generator its pair of floors boosts
    // (floors 1 and 2 the generator of build number 2's event row, 3 and 4 that of 4's, ...).
    void BindBoardItemAbility();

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
    void DoubleTapCheck();
    void TouchRouting();
    // The season event's board takes the touches while its screen is open.
    bool EventBoardCounts() const;
    void EventDoubleTapCheck();
    void EventTouchRouting();
    // Whether the front screen is the highlight overlay letting touches reach the board.
    bool FocusLetsTouchesThrough() const;
    void ShowInGame(bool board);

    engine::Ref<UIViews> views_;
    engine::Subscription buildAdded_;
    engine::Ref<BoardItemBehaviour> selectedItem_;
    engine::Ref<BoardItemBehaviour> mainFocus_;
    double lastClickTime_ = -1;
    engine::Ref<EventItemBehaviour> selectedEventItem_;
    engine::Ref<EventItemBehaviour> eventFocus_;
    double lastEventClickTime_ = -1;
};

} // namespace game
