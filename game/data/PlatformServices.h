#pragma once
// The platform's outside services as the game sees them: one interface each. The run's wiring
// makes this from the engine's platform module; subsystems take the services from here, or in
// their constructors, and never name the local implementations. A service is made when it is
// first asked for, so the command line's settings reach it.

#include "engine/platform/IAdNetwork.h"
#include "engine/platform/IAudioAds.h"
#include "engine/platform/IBackend.h"
#include "engine/platform/IDevice.h"
#include "engine/platform/IGameService.h"
#include "engine/platform/IMediationAds.h"
#include "engine/platform/INotifications.h"
#include "engine/platform/IStore.h"

namespace engine {
class PlatformModule;
}

namespace game {

class PlatformServices {
public:
    explicit PlatformServices(engine::PlatformModule& platform) : platform_(platform) {}

    // The run's services.
    static PlatformServices& Instance();

    engine::IStore& store();
    engine::IMediationAds& mediationAds();
    engine::IAdNetwork& adNetwork();
    engine::IAudioAds& audioAds();
    engine::IGameService& gameService();
    engine::IBackend& backend();
    engine::INotifications& notifications();
    engine::IDevice& device();

private:
    engine::PlatformModule& platform_;
};

} // namespace game
