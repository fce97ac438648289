/*
 * Turns the event system's single input flag off and on and logs each change; nothing is counted,
 * so one Release undoes any number of Locks.
 */
#include "game/ui/InputSwitch.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kSource = "GameMain";
}

bool InputSwitch::IsLocked() {
    return !engine::EventSystem::Get().inputEnabled();
}

void InputSwitch::Lock() {
    engine::EventSystem::Get().SetInputEnabled(false);
    Log::Info(kSource, "Input Lock");
}

void InputSwitch::Release() {
    engine::EventSystem::Get().SetInputEnabled(true);
    Log::Info(kSource, "Input Release");
}

} // namespace game
