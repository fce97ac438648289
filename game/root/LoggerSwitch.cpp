/*
 * Flips the engine log's verbose flag, off on request and on again at destruction.
 */
#include "game/root/LoggerSwitch.h"

#include "engine/core/Log.h"

namespace game {

LoggerSwitch::~LoggerSwitch() {
    engine::Log::SetVerbose(true);
}

void LoggerSwitch::Off() {
    engine::Log::SetVerbose(false);
}

} // namespace game
