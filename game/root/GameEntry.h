#pragma once
// How the game starts inside a program that made the engine (the app, or a test): it sets up
// the run's outside services and language, makes the run (every single instance of the game, in
// one declared order, and the start-up steps), registers the scenes and loads the splash scene.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class GameRun;

// What the command line asks of the game; empty texts keep what the device says.
struct GameStartOptions {
    std::string language; // a locale code: en, ko, ja, zh-Hans, zh-Hant
    std::string region;   // a region code such as KR or US
    // Off, a new player starts without the first-play tutorial (tests that play the board).
    bool firstPlayTutorial = true;
};

class GameEntry {
public:
    // The build number shown beside the version on the splash screen.
    static constexpr const char* kBundleNumber = "1";

    // Call once per engine, before its first frame.
    static void Start(engine::Engine& engine, const GameStartOptions& options);

    // Makes the run without starting it: its instances and start-up steps, for a test that
    // drives a subsystem alone. Start makes it too; call one of the two, once per engine.
    static GameRun& MakeRun(engine::Engine& engine);
};

} // namespace game
