#include "game/GameEntry.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameEvents.h"
#include "game/data/InGameData.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"
#include "game/services/SDKInitializer.h"
#include "game/shell/GameScenes.h"
#include "game/shell/GameSplashMain.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/library/ExceptionLogger.h"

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
    // The run's single instances, made before the first frame in the order they rely on each
    // other, so that they go in the reverse order when the engine does.
    engine.Module<ExceptionLogger>();
    engine.Module<GameEvents>();
    engine.Module<InGameData>();
    // Until there is art, every item and icon is painted from the tables.
    GameArt::RegisterPlaceholderArt(engine.Module<GameTables>());
    IAPController::Instance();
    InAppPurchase::GetInstance();
    SDKInitializer::Instance();
    GameScenes::Register(engine);
    engine.scenes().LoadSceneNow(GameScenes::kSplash);
}

} // namespace game
