/*
 * Ties each scene key to its builder, so that loading kSplash runs GameSplashMain::Build() and
 * loading kGame runs GameMain::Build().
 */
#include "game/shell/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/shell/GameMain.h"
#include "game/shell/GameSplashMain.h"

namespace game {

void GameScenes::Register(engine::Engine& engine) {
    engine.scenes().Register(kSplash, [](engine::Scene&) { GameSplashMain::Build(); });
    engine.scenes().Register(kGame, [](engine::Scene&) { GameMain::Build(); });
}

} // namespace game
