/*
 * Forwards requests to the registered switch. Without one, a request is dropped together with its
 * callback, which then never runs, and IsInGame answers false.
 */
#include "game/ui/ViewSwitch.h"

#include "game/data/GameRun.h"

namespace game {

ViewSwitch* ViewSwitch::Current() {
    return GameRun::Registered<ViewSwitch>();
}

void ViewSwitch::ToOutGame() {
    if (auto* views = Current()) {
        views->GoToOutGame();
    }
}

void ViewSwitch::ToInGame(std::function<void()> callback) {
    if (auto* views = Current()) {
        views->GoToInGame(std::move(callback));
    }
}

bool ViewSwitch::IsInGame() {
    auto* views = Current();
    return views != nullptr && views->IsInGameMode();
}

} // namespace game
