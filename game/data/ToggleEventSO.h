#pragma once
// The settings' toggle channel: a switch that changes says so here, and whoever applies the
// switches (the sound for music, effects and vibration; the settings store) listens for the
// whole time it cares. One instance per run.

#include "engine/event/Event.h"
#include "game/data/SettingConfig.h"

namespace game {

class ToggleEventSO {
public:
    static ToggleEventSO& Instance();

    // Listening: the handler runs on every change until the subscription ends.
    [[nodiscard]] engine::Subscription ListenToggle(std::function<void(ToggleType, bool)> listener);

    // A switch changed: switching on sounds the "spawn" effect, then every listener hears it.
    void ChangeToggle(ToggleType type, bool toggleAction);

private:
    engine::Event<ToggleType, bool> onToggleEvent_;
};

} // namespace game
