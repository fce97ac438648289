/*
 * Ties each of the two scene names to a builder that puts that scene's root object and screens in
 * place.
 */
#include "game/root/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/root/GameMain.h"
#include "game/root/GameSplashMain.h"

namespace game {

void GameScenes::Register(engine::Engine& engine) {
    engine.scenes().Register(kSplash, [](engine::Scene&) { GameSplashMain::Build(); });
    engine.scenes().Register(kGame, [](engine::Scene&) { GameMain::Build(); });
}

} // namespace game
