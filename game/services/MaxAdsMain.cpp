/*
 * Starts the mediation network once and, when it answers, creates the rewarded video. Init
 * subscribes before it calls Initialize, so an early answer is not missed. The handler sets the
 * country and the video before raising MaxInit, so listeners find both in place.
 */
#include "game/services/MaxAdsMain.h"

#include "engine/core/Log.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

MaxAdsMain& MaxAdsMain::Instance() {
    return GameRun::Current().Get<MaxAdsMain>();
}

void MaxAdsMain::Init() {
    if (initCalled_) {
        return;
    }
    initCalled_ = true;
    auto& platform = PlatformServices::Instance();
    auto& ads = platform.mediationAds();
    const auto config = ServiceConfig::FromAssets();
    ads.SetUserId(platform.device().UniqueDeviceId());
    ads.SetSdkKey(config.mediationSdkKey);
    // The handler keeps its own copies of the unit and platform name, because config ends with
    // Init.
    started_ = ads.onInitialized.Subscribe(
        [this, &ads, unit = config.rewardedAdUnitId,
         platform = config.mediationPlatformName](const engine::MediationConfiguration& c) {
            started_ = {};
            initialized_ = true;
            countryCode_ = c.countryCode;
            engine::Log::Info("MaxAdsMain", "mediation network started");
            reward_ = std::make_unique<MaxRewardAd>(ads, unit, platform);
            reward_->Init();
            SDKInitializer::MaxInit().Raise();
        });
    ads.Initialize();
}

} // namespace game
