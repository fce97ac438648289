#include "game/GameEntry.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shell/GameScenes.h"
#include "game/shell/GameSplashMain.h"
#include "game/ui/LanguageDropBox.h"

namespace game {

void GameEntry::Start(engine::Engine& engine, const GameStartOptions& options) {
    engine::PlatformModule::Options platform;
    platform.region = options.region;
    platform.language = options.language;
    auto& services = engine.Module<engine::PlatformModule>();
    services.Configure(platform);
    if (!options.language.empty()) {
        LanguageDropBox::SetRunLanguage(options.language);
    }
    // The splash screen shows the build it runs; the build writes it where the screen reads it.
    engine::PlayerPrefs::SetString(GameSplashMain::kBuildVersionKey,
                                   services.device().AppVersion());
    engine::PlayerPrefs::SetString(GameSplashMain::kBundleNoKey, kBundleNumber);
    GameScenes::Register(engine);
    engine.scenes().LoadSceneNow(GameScenes::kSplash);
}

} // namespace game
