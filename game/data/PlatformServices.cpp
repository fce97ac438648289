/*
 * Hands each service request on to the engine's platform module and keeps no service itself, so it
 * holds no state besides the reference to that module. The module has to outlive this object.
 */
#include "game/data/PlatformServices.h"

#include "engine/platform/PlatformModule.h"
#include "game/data/GameRun.h"

namespace game {

// Looked up in the current run on each call instead of being kept in a static, so a new run does
// not see the previous run's object.
PlatformServices& PlatformServices::Instance() {
    return GameRun::Current().Get<PlatformServices>();
}

engine::IStore& PlatformServices::store() {
    return platform_.store();
}
engine::IMediationAds& PlatformServices::mediationAds() {
    return platform_.mediationAds();
}
engine::IAdNetwork& PlatformServices::adNetwork() {
    return platform_.adNetwork();
}
engine::IAudioAds& PlatformServices::audioAds() {
    return platform_.audioAds();
}
engine::IGameService& PlatformServices::gameService() {
    return platform_.gameService();
}
engine::IBackend& PlatformServices::backend() {
    return platform_.backend();
}
engine::INotifications& PlatformServices::notifications() {
    return platform_.notifications();
}
engine::IDevice& PlatformServices::device() {
    return platform_.device();
}

} // namespace game
