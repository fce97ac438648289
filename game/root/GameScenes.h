#pragma once
// The game's two scenes: the splash scene, where start-up begins, and the game scene, where
// the running game lives.

namespace engine {
class Engine;
}

namespace game {

class GameScenes {
public:
    static constexpr const char* kSplash = "GameSplash";
    static constexpr const char* kGame = "Game";

    // Registers both scene builders with the engine's scene manager.
    static void Register(engine::Engine& engine);
};

} // namespace game
