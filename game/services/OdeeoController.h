#pragma once
// The audio-icon ad (outside the paying regions): once its network has started it places one
// audio-icon ad, tells the service start-up (OdeeoInit) with itself, and plays the ad
// `startDelay` minutes of game time later, then every `interval` minutes. Each paid impression
// goes out as the audio ad's revenue record; failures and state changes are logged. The
// application's pause is passed on to the network.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/platform/IAudioAds.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

namespace game {

class OdeeoController {
public:
    explicit OdeeoController(engine::Engine&) {}
    ~OdeeoController();
    static OdeeoController& Instance();

    // Starting: once per run, outside the paying regions.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    const std::string& placement() const { return placement_; }
    int playedCount() const { return played_; }

    void ShowOdeeo();
    void CloseOdeeo();
    // The play timer; a restart drops the running one.
    void StartAdvertisementTimer();
    void RestartAdvertisementTimer() { StartAdvertisementTimer(); }

private:
    void Started();
    void SubscribeEvents();
    static engine::Task<> Timer(std::shared_ptr<engine::CancellationTokenSource> stop,
                                double startDelaySeconds, double intervalSeconds);

    engine::IAudioAds* audio_ = nullptr;
    std::string placement_;
    double startDelaySeconds_ = 0;
    double intervalSeconds_ = 0;
    engine::SubscriptionSet subscriptions_;
    std::shared_ptr<engine::CancellationTokenSource> timer_;
    bool started_ = false;
    bool initialized_ = false;
    int played_ = 0;
};

} // namespace game
