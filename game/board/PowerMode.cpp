/*
 * Keeps the power mode flag in the save: before a save is loaded IsOn gives false, and Set neither
 * stores nor raises anything.
 */
#include "game/board/PowerMode.h"

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"

namespace game {

bool PowerMode::IsOn() {
    return UserAPI::IsLoaded() && UserAPI::GetModeData().PowerMode;
}

void PowerMode::Set(bool on) {
    if (!UserAPI::IsLoaded()) {
        return;
    }
    UserAPI::GetModeData().PowerMode = on;
    GameEvents::OnChangedPowerMode().Raise(on);
}

void PowerMode::Store(bool on) {
    UserAPI::GetModeData().PowerMode = on;
}

} // namespace game
