#include "game/services/OdeeoController.h"

#include "engine/core/Log.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

OdeeoController& OdeeoController::Instance() {
    return GameRun::Current().Get<OdeeoController>();
}

void OdeeoController::Initialize() {
    if (started_) {
        return;
    }
    started_ = true;
    auto& audio = PlatformServices::Instance().audioAds();
    subscriptions_.Add(audio.onInitializationFinished.Subscribe([this] {
        initialized_ = true;
        SDKInitializer::OdeeoInit().Raise(*this);
    }));
    subscriptions_.Add(audio.onInitializationFailed.Subscribe([](int code, std::string message) {
        engine::Log::Warn("OdeeoController", "the audio-ad network did not start ({}): {}", code,
                          message);
    }));
    audio.Initialize(ServiceConfig::FromAssets().audioAdsAppKey);
}

} // namespace game
