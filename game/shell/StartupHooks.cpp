/*
 * Fetches the hooks from the running engine, so callers share one set.
 */
#include "game/shell/StartupHooks.h"

namespace game {

StartupHooks& StartupHooks::Get() {
    return engine::Engine::Current().Module<StartupHooks>();
}

} // namespace game
