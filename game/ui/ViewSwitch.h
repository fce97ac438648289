#pragma once
// The switch between the game scene's two views, the board and the street, as the views and
// screens ask for it. The game controller is the one switch of a running game scene; without a
// game scene (a test of one screen, the splash scene) a request does nothing and the board
// does not show.

#include <functional>

#include "engine/core/Component.h"

namespace game {

class ViewSwitch : public engine::Component {
public:
    // The switch of the running game scene, or nullptr.
    static ViewSwitch* Current();
    // To the street behind the screen transition.
    static void ToOutGame();
    // To the board behind the screen transition; `callback` runs once it shows.
    static void ToInGame(std::function<void()> callback = {});
    // Whether the board is the view that shows.
    static bool IsInGame();

    virtual void GoToOutGame() = 0;
    virtual void GoToInGame(std::function<void()> callback) = 0;
    virtual bool IsInGameMode() const = 0;
};

} // namespace game
