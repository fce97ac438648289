#pragma once
// The game's switch for the engine's everyday log lines (warnings and errors always pass).
// Muting lasts as long as the running engine: the log's own setting outlives engines, so the
// switch puts it back when the engine goes.

#include "engine/core/Engine.h"

namespace game {

class LoggerSwitch : public engine::EngineModule {
public:
    explicit LoggerSwitch(engine::Engine&) {}
    ~LoggerSwitch() override;

    // Mutes the debug and info lines for the rest of the run.
    static void Off();
};

} // namespace game
