/*
 * Passes each switch change to the subscribed listeners through one event held by the current run.
 */
#include "game/data/ToggleEventSO.h"

#include "game/data/GameRun.h"
#include "game/data/GameSound.h"

namespace game {

ToggleEventSO& ToggleEventSO::Instance() {
    return GameRun::Current().Get<ToggleEventSO>();
}

engine::Subscription ToggleEventSO::ListenToggle(std::function<void(ToggleType, bool)> listener) {
    return onToggleEvent_.Subscribe(std::move(listener));
}

void ToggleEventSO::ChangeToggle(ToggleType type, bool toggleAction) {
    // The sound is requested before the listeners hear of the change.
    if (toggleAction) {
        GameSound::PlayEffect("spawn", 0.5f);
    }
    onToggleEvent_.Raise(type, toggleAction);
}

} // namespace game
