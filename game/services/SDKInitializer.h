#pragma once
// The one start-up of every outside service, in the region's order, and the region rule that
// picks the ad stack: the paying regions ("KR", "JP") use the second ad network, all others the
// mediation network. The backend's readiness brings the remote configuration and the mail box.
// One per engine; it lives for the whole run.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/platform/IBackend.h"
#include "engine/task/Task.h"
#include "game/data/PlatformServices.h"
#include "game/services/AdPopcornManager.h"
#include "game/services/FireRemoteModule.h"
#include "game/services/PostBoxProcessor.h"

namespace game {

class OdeeoController;

class SDKInitializer {
public:
    // How long the splash waits for the backend's remote configuration before it goes on with
    // the defaults (the backend may fail its check, or the mediation network never start).
    static constexpr double kRemoteModuleTimeoutSeconds = 10;

    explicit SDKInitializer(PlatformServices& services);
    ~SDKInitializer();
    static SDKInitializer& Instance();

    // The region rule, read anew each time.
    static std::string AdCountryCode();
    static bool IsPayTarget();
    static bool IsPayTargetCode(std::string_view code);

    // Start-up hooks: the raisers invoke every handler added to them.
    static engine::Event<>& MaxInit();
    static engine::Event<>& FireInit();
    static engine::Event<bool>& PopcornInit();
    static engine::Event<OdeeoController&>& OdeeoInit();
    // Every readiness report of the second ad network, for screens.
    static engine::Event<bool>& OnAdPopcornReady();

    // Starts the outside services; returns at once. Once per run.
    void InitSDK();
    // What the splash awaits: the remote configuration once the backend is ready, or nothing
    // after the time-out or a failed backend, so start-up always goes on.
    engine::Task<> AwaitRemoteConfigure(double timeoutSeconds = kRemoteModuleTimeoutSeconds);

    // What the services became.
    bool AdPopcornInitialize() const { return adPopcornInitialize_; }
    AdPopcornManager* Popcorn() const { return adPopcorn_.get(); }
    FireRemoteModule* RemoteModule() const { return remoteModule_.get(); }
    game::PostBoxProcessor* PostBoxProcessor() const { return postBox_.get(); }
    OdeeoController* odeeo() const { return _odeeo; }
    bool backendFailed() const { return backendFailed_; }

    // Handlers
    void OdeeoInitialize(OdeeoController& controller) { _odeeo = &controller; }
    void AppStateChange(bool flag);
    void PopcornInitialize(bool needInitialize);

private:
    void StartBackend();
    void BackendAnswered(engine::DependencyStatus status);
    void OnPopcornReport(bool ready);
    void StartOtherSdks();
    // Runs a start-up step; what it throws is logged and recorded, and start-up goes on.
    static void Step(const char* what, const std::function<void()>& step);

    PlatformServices& services_;
    bool started_ = false;
    bool backendStarted_ = false;
    bool backendFailed_ = false;
    bool adPopcornInitialize_ = false;
    std::unique_ptr<AdPopcornManager> adPopcorn_ = std::make_unique<AdPopcornManager>();
    std::unique_ptr<FireRemoteModule> remoteModule_;
    std::unique_ptr<game::PostBoxProcessor> postBox_;
    OdeeoController* _odeeo = nullptr;

    engine::Event<> maxInit_{"MaxInit"};
    engine::Event<> fireInit_{"FireInit"};
    engine::Event<bool> popcornInit_{"PopcornInit"};
    engine::Event<OdeeoController&> odeeoInit_{"OdeeoInit"};
    engine::Event<bool> onAdPopcornReady_{"OnAdPopcornReady"};
    engine::SubscriptionSet hooks_;
    engine::Subscription mediationStarted_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
