/*
 * Starts the audio-ad network and repeats its one placement on a cancellable timer. Initialize
 * reads the settings and asks the network to start; the network's answer runs Started, which
 * creates the ad, hooks up its reports and starts the timer coroutine. The coroutine goes back
 * through Instance() to play, and timer_ holds the cancellation source that a restart or the
 * destructor uses to end it.
 */
#include "game/services/OdeeoController.h"

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/Analytics.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "OdeeoController";
} // namespace

OdeeoController& OdeeoController::Instance() {
    return GameRun::Current().Get<OdeeoController>();
}

// The forgotten coroutine is not owned by this object, so it has to be told to stop here; its
// cancelled wait returns without reaching Instance().
OdeeoController::~OdeeoController() {
    if (timer_) {
        timer_->Cancel();
    }
}

void OdeeoController::Initialize() {
    if (started_) {
        return;
    }
    started_ = true;
    audio_ = &PlatformServices::Instance().audioAds();
    const auto config = ServiceConfig::FromAssets();
    placement_ = config.audioAdsPlacement;
    // The settings are in minutes and the waits in seconds: 1.5 minutes becomes 90.
    startDelaySeconds_ = config.audioAdsStartDelayMinutes * 60.0;
    intervalSeconds_ = config.audioAdsIntervalMinutes * 60.0;
    subscriptions_ += audio_->onInitializationFinished.Subscribe([this] { Started(); });
    subscriptions_ += audio_->onInitializationFailed.Subscribe([](int code, std::string message) {
        Log::Error(kLog, "the audio-ad network did not start ({}): {}", code, message);
    });
    subscriptions_ += engine::Engine::Current().onApplicationPause.Subscribe(
        [this](bool paused) { audio_->OnApplicationPause(paused); });
    // Called last, so that an answer given during this very call already finds its handlers.
    audio_->Initialize(config.audioAdsAppKey);
}

void OdeeoController::Started() {
    // The ad is created first because SubscribeEvents hooks up nothing when the placement does not
    // exist.
    audio_->CreateAudioIconAd(placement_, engine::AudioIconLayout{});
    SubscribeEvents();
    // Set before the event goes out, so its listeners see IsInitialized() as true.
    initialized_ = true;
    SDKInitializer::OdeeoInit().Raise(*this);
    StartAdvertisementTimer();
}

void OdeeoController::SubscribeEvents() {
    if (!audio_->PlacementExists(placement_)) {
        return;
    }
    subscriptions_ += audio_->onImpression.Subscribe([](engine::AudioImpression impression) {
        Analytics::AudioAdRevenue(impression.placementId, impression.placementType,
                                  impression.transactionId, impression.payableAmount);
    });
    subscriptions_ += audio_->onShowFailed.Subscribe([](std::string placement, std::string reason,
                                                        std::string description) {
        Log::Error(kLog, "the audio ad of {} did not show: {} {}", placement, reason, description);
    });
    subscriptions_ += audio_->onClose.Subscribe(
        [](std::string, std::string reason) { Log::Info(kLog, "closed: {}", reason); });
    subscriptions_ += audio_->onPause.Subscribe(
        [](std::string, std::string reason) { Log::Info(kLog, "state: {}", reason); });
    subscriptions_ += audio_->onResume.Subscribe(
        [](std::string, std::string reason) { Log::Info(kLog, "state: {}", reason); });
}

void OdeeoController::ShowOdeeo() {
    if (audio_ == nullptr) {
        return;
    }
    // Counts requests to play, so an ad that then fails to show is included.
    ++played_;
    audio_->PlayAd(placement_);
}

void OdeeoController::CloseOdeeo() {
    if (audio_ && audio_->IsAnyAdPlaying() && audio_->PlacementExists(placement_)) {
        audio_->RemoveAd(placement_);
    }
}

void OdeeoController::StartAdvertisementTimer() {
    // Without this the old coroutine would keep playing beside the new one.
    if (timer_) {
        timer_->Cancel();
    }
    timer_ = std::make_shared<engine::CancellationTokenSource>();
    // Ends with its cancellation: a restart of the timer or the end of the run.
    Timer(timer_, startDelaySeconds_, intervalSeconds_).Forget();
}

// Holds its own share of the source, which therefore outlives the replacement of timer_. With a
// start delay of 120 and an interval of 300 it plays at about 120, 420 and 720 seconds; an
// interval of 0 or less leaves only the first play.
engine::Task<> OdeeoController::Timer(std::shared_ptr<engine::CancellationTokenSource> stop,
                                      double startDelaySeconds, double intervalSeconds) {
    auto first = engine::Tasks::Delay(startDelaySeconds, engine::TimeKind::Game, stop->Token());
    if (!co_await first) {
        Log::Info(kLog, "Advertisement timer cancelled");
        co_return;
    }
    Instance().ShowOdeeo();
    while (!stop->IsCancellationRequested() && intervalSeconds > 0) {
        auto next = engine::Tasks::Delay(intervalSeconds, engine::TimeKind::Game, stop->Token());
        if (!co_await next) {
            Log::Info(kLog, "Advertisement timer cancelled");
            co_return;
        }
        Instance().ShowOdeeo();
    }
}

} // namespace game
