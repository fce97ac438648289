/*
 * Starts the outside services as a chain of events whose order depends on the region. InitSDK
 * subscribes the handlers and starts the first link: in a paying region it starts the backend and
 * then the mediation network, whose callback starts the second ad network; elsewhere MaxInit comes
 * first and its handler starts the backend. BackendAnswered builds the remote configuration and
 * the mail box, then raises FireInit, which leads to StartOtherSdks. Step contains a throwing
 * step, so success is read from state such as remoteModule_ and backendFailed_, which
 * AwaitRemoteConfigure waits on.
 */
#include "game/services/SDKInitializer.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/OdeeoController.h"
#include "game/services/ServiceConfig.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "SDKInitializer";
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

SDKInitializer::SDKInitializer(PlatformServices& services) : services_(services) {}

SDKInitializer::~SDKInitializer() = default;

SDKInitializer& SDKInitializer::Instance() {
    return GameRun::Current().Get<SDKInitializer>();
}

std::string SDKInitializer::AdCountryCode() {
    return PlatformServices::Instance().device().RegionCode();
}

bool SDKInitializer::IsPayTarget() {
    return IsPayTargetCode(AdCountryCode());
}

// The match is exact and case-sensitive: "KR" gives true, while "kr" or an empty code takes the
// mediation path.
bool SDKInitializer::IsPayTargetCode(std::string_view code) {
    return code == "KR" || code == "JP";
}

engine::Event<>& SDKInitializer::MaxInit() {
    return Instance().maxInit_;
}
engine::Event<>& SDKInitializer::FireInit() {
    return Instance().fireInit_;
}
engine::Event<bool>& SDKInitializer::PopcornInit() {
    return Instance().popcornInit_;
}
engine::Event<OdeeoController&>& SDKInitializer::OdeeoInit() {
    return Instance().odeeoInit_;
}
engine::Event<bool>& SDKInitializer::OnAdPopcornReady() {
    return Instance().onAdPopcornReady_;
}

// Whatever the step had left to do is dropped at the throw, and nothing is returned, so a caller
// that depends on the result must check the state the step was meant to set, as BackendAnswered
// does with remoteModule_.
void SDKInitializer::Step(const char* what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& ex) {
        Log::Error(kLog, "{} failed: {}", what, ex.what());
        ExceptionLogger::LogException(ex, what);
    } catch (...) {
        Log::Error(kLog, "{} failed", what);
        ExceptionLogger::LogException(std::current_exception(), what);
    }
}

void SDKInitializer::InitSDK() {
    if (started_) {
        return;
    }
    // Set before anything is started; a second run would subscribe the handlers again and double
    // each reaction.
    started_ = true;
    const auto code = AdCountryCode();
    const bool payTarget = IsPayTarget();
    Log::Info(kLog, "InitSDK START - CountryCode: {}, IsPayTarget: {}", code, TrueFalse(payTarget));
    Log::Info(kLog, "Popcorn ref: {}", adPopcorn_ ? "OK" : "NULL");
    auto fireHandler = [this] {
        Log::Info(kLog, "backend ready; starting attribution and product analytics");
        StartOtherSdks();
    };

    if (payTarget) {
        Log::Info(kLog, "PayTarget path - AdPopcorn primary");
        // Both handlers are in place before StartBackend, so an answer that comes back during that
        // call still finds them.
        hooks_ += popcornInit_.Subscribe([this](bool ready) { OnPopcornReport(ready); });
        hooks_ += fireInit_.Subscribe(fireHandler);
        StartBackend();
        Step("the mediation network's start", [this] {
            auto& platform = services_;
            auto& ads = platform.mediationAds();
            ads.SetUserId(platform.device().UniqueDeviceId());
            ads.SetVerboseLogging(true);
            ads.SetSdkKey(ServiceConfig::FromAssets().payTargetSdkKey);
            Log::Info(kLog, "PayTarget SDK Key set");
            // Kept apart from hooks_ so the handler can drop it at the first report. It is
            // subscribed before Initialize so that an immediate report is not missed.
            mediationStarted_ = ads.onInitialized.Subscribe([this](const auto&) {
                mediationStarted_ = {};
                Log::Info(kLog, "PayTarget mediation network started");
                PopcornInitialize(true);
                Log::Info(kLog, "PayTarget init completed");
            });
            ads.Initialize();
            Log::Info(kLog, "PayTarget waiting for the mediation network's callback");
        });
        return;
    }

    Log::Info(kLog, "Non-PayTarget path - MAX primary");
    // Here the backend waits for MaxInit; if that is not raised, StartBackend is not called and
    // AwaitRemoteConfigure ends by its time-out.
    hooks_ += maxInit_.Subscribe([this] {
        Log::Info(kLog, "mediation network started; starting the backend");
        StartBackend();
        // The region is read again here, and outside the paying regions the false result makes
        // PopcornInitialize return without starting the second network.
        PopcornInitialize(IsPayTarget());
        auto& ads = services_.mediationAds();
        hooks_ +=
            ads.onApplicationStateChanged.Subscribe([this](bool flag) { AppStateChange(flag); });
    });
    hooks_ += fireInit_.Subscribe(fireHandler);
    hooks_ += popcornInit_.Subscribe([this](bool ready) { OnPopcornReport(ready); });
    // Only this path listens for OdeeoInit, in step with StartOtherSdks, which starts the audio
    // ads only outside the paying regions.
    hooks_ += odeeoInit_.Subscribe([this](OdeeoController& c) { OdeeoInitialize(c); });
    Log::Info(kLog, "Calling MaxAdsMain.Init()...");
    Step("MaxAdsMain.Init", [] { MaxAdsMain::Instance().Init(); });
}

void SDKInitializer::OnPopcornReport(bool ready) {
    // The flag is set before the event goes out because ServiceScreens answers it with
    // RefreshButtons, which reads AdPopcornInitialize().
    adPopcornInitialize_ = ready;
    onAdPopcornReady_.Raise(ready);
    Log::Info(kLog, "PopcornInit callback - AdPopcornInitialize: {}", TrueFalse(ready));
}

void SDKInitializer::PopcornInitialize(bool needInitialize) {
    Log::Info(kLog, "PopcornInitialize - needInitialize: {}, adPopcorn: {}",
              TrueFalse(needInitialize), adPopcorn_ ? "OK" : "NULL");
    if (!needInitialize) {
        Log::Info(kLog, "Popcorn initialization skipped");
        return;
    }
    if (adPopcorn_) {
        Step("the ad network's start", [this] { adPopcorn_->InitializeAdPopcorn(); });
    }
}

void SDKInitializer::StartBackend() {
    if (backendStarted_) {
        return;
    }
    // Never cleared, so the check is started at most once per instance, with no retry after a
    // failure.
    backendStarted_ = true;
    Log::Info(kLog, "backend start: checking dependencies");
    // The answer may come after this object is gone. alive_ dies with it, so lock() then yields
    // null and the captured this is not used.
    std::weak_ptr<bool> alive = alive_;
    Step("the backend's dependency check", [this, alive] {
        services_.backend().CheckAndFixDependencies([this, alive](engine::DependencyStatus status) {
            if (alive.lock()) {
                BackendAnswered(status);
            }
        });
    });
}

void SDKInitializer::BackendAnswered(engine::DependencyStatus status) {
    Log::Info(kLog, "backend dependency status: {}", engine::ToString(status));
    if (status != engine::DependencyStatus::Available) {
        Log::Error(kLog, "Could not resolve all backend dependencies: {}",
                   engine::ToString(status));
        backendFailed_ = true;
        return;
    }
    Step("the backend services' start", [this] {
        auto& platform = services_;
        auto& backend = platform.backend();
        Analytics::Init();
        backend.crashReports().SetReportUncaughtExceptionsAsFatal(true);
        const auto config = ServiceConfig::FromAssets();
        remoteModule_ = std::make_unique<FireRemoteModule>(
            backend.remoteConfig(), platform.device().AppVersion(), config.storePageUrl);
        postBox_ = std::make_unique<game::PostBoxProcessor>(backend.database());
        Log::Info(kLog, "backend ready: analytics, crash reports, remote configuration, mail box");
    });
    // Empty here means the step threw before the module was built. A throw from the mail box comes
    // later, so FireInit is still raised and PostBoxProcessor() stays null.
    if (!remoteModule_) {
        backendFailed_ = true;
        return;
    }
    fireInit_.Raise();
}

void SDKInitializer::StartOtherSdks() {
    // The attribution and product-analytics services have no desktop counterpart; what they
    // would hear goes through Analytics.
    Log::Info(kLog, "attribution and product analytics started");
    if (!IsPayTarget()) {
        Step("the audio-ad network's start", [] { OdeeoController::Instance().Initialize(); });
    }
}

// Changes reported before the backend is ready are dropped, not queued.
void SDKInitializer::AppStateChange(bool flag) {
    if (remoteModule_) {
        remoteModule_->RequireUpdate(flag);
    }
}

engine::Task<> SDKInitializer::AwaitRemoteConfigure(double timeoutSeconds) {
    // A failed backend ends the wait too, so the splash does not sit out the whole time-out.
    auto ready = engine::Tasks::WaitUntil([this] { return remoteModule_ || backendFailed_; });
    auto inTime = engine::Tasks::Timeout(engine::Tasks::AsTask(std::move(ready)), timeoutSeconds,
                                         engine::TimeKind::Real);
    if (!co_await inTime) {
        Log::Error(kLog,
                   "the remote configuration was not ready within {} s; going on with the "
                   "defaults",
                   timeoutSeconds);
        co_return;
    }
    if (!remoteModule_) {
        Log::Warn(kLog, "the backend is unavailable; going on with the remote defaults");
        co_return;
    }
    try {
        co_await remoteModule_->InitializeRemoteConfigure();
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "InitializeRemoteConfigure");
    }
}

} // namespace game
