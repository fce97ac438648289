#pragma once
// One run of the game: the log, the SDL back end, the engine, the game's entry and the frame
// loop, then the screenshot and an orderly shutdown.

#include "app/AppOptions.h"
#include "app/GameEntry.h"

namespace engine {
class Engine;
class SdlBackend;
} // namespace engine

namespace quillory {

class App {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // How long a paused game sleeps between looks at its window's events.
    static constexpr int kPausedWaitMs = 500;
    // The exit status of a start refused because the game already runs on its data folder.
    static constexpr int kAlreadyRunningStatus = 4;

    explicit App(AppOptions options) : options_(std::move(options)) {}

    // Runs until the player (or --frames, or the game) quits; returns the exit status.
    int Run(GameEntry entry);

private:
    // Steps and draws frames until a quit is asked for.
    void Loop(engine::Engine& engine, engine::SdlBackend& sdl);
    int RunScript(engine::Engine& engine, engine::SdlBackend& sdl);
    bool WriteScreenshot(engine::Engine& engine, engine::SdlBackend& sdl);

    AppOptions options_;
};

} // namespace quillory
