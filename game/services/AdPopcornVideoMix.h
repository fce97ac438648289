#pragma once
// The second ad network's keyed video placements as awaitable steps. One placement object at a
// time, so one key is loaded or loading at a time: a load (with an optional limit, the loaded
// ad kept up to an hour), a show (15 s to open, 60 s to close) that tells whether the player
// watched (the play report decides; without one, at least 5 s on screen), and both in one call
// with a 25 s load limit. Every report of the network is switched to the main thread first. A
// component on the ad network's object; its tasks end with it.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/platform/IAdNetwork.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace game {

class AdPopcornVideoMix : public engine::Component {
public:
    static constexpr double AdCacheExpireSeconds = 3600;
    static constexpr double MinAdDisplaySeconds = 5;
    static constexpr double kOpenTimeoutSeconds = 15;
    static constexpr double kCloseTimeoutSeconds = 60;
    static constexpr double kShowLoadTimeoutSeconds = 25;

    // The network that makes the placement objects; set before the first load.
    void SetNetwork(engine::IAdNetwork* network) { network_ = network; }

    // Reports, on the main thread.
    engine::Event<> OnAdLoaded{"VideoMix.OnAdLoaded"};
    engine::Event<int, std::string> OnAdLoadFailed{"VideoMix.OnAdLoadFailed"};
    engine::Event<> OnAdOpened{"VideoMix.OnAdOpened"};
    engine::Event<> OnAdOpenFailed{"VideoMix.OnAdOpenFailed"};
    engine::Event<int> OnAdClosed{"VideoMix.OnAdClosed"};
    engine::Event<bool> OnPlayCompleted{"VideoMix.OnPlayCompleted"};
    engine::Event<> OnAdClicked{"VideoMix.OnAdClicked"};

    // Awaitable steps. A timeout of 0 or less loads without a limit.
    engine::Task<bool> LoadAsync(std::string placementId, double timeoutSeconds);
    engine::Task<bool> ShowAsync();
    engine::Task<bool> LoadAndShowAsync(std::string placementId);

    // Raw steps and the cancel of a running load (which then answers false).
    void Load(const std::string& placementId);
    void Show();
    void CancelLoad();
    void CleanupVideoMixAd();

    bool IsLoaded() const;
    bool IsAdExpired() const;
    bool IsLoadInProgress() const { return currentLoadTcs_.has_value(); }
    const std::string& CurrentPlacementId() const { return currentPlacementId_; }
    const std::string& LoadedPlacementId() const { return loadedPlacementId_; }

protected:
    void OnDestroy() override;

private:
    double Now() const;
    double Age() const { return Now() - loadedTime_; }
    // Completes the source after the delay on the real clock, unless it finished first.
    template <class T>
    static void TimeLimit(engine::TaskCompletionSource<T> source, double seconds, T value,
                          std::string message);
    static void TimeLimit(engine::TaskCompletionSource<> source, double seconds,
                          std::string message);
    engine::Task<> WaitForFocus();
    // Runs a report's handling on the main thread, unless this object or its placement went.
    void OnMain(std::function<void()> action);

    engine::IAdNetwork* network_ = nullptr;
    bool isLoaded_ = false;
    double loadedTime_ = 0;
    std::string loadedPlacementId_;
    std::string currentPlacementId_;
    std::optional<engine::TaskCompletionSource<bool>> currentLoadTcs_;
    std::unique_ptr<engine::IAdNetworkVideo> videoMixAd_;
    engine::SubscriptionSet sdkHandlers_;
    // Bumped whenever the placement object is dropped, so its queued reports are not handled.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

} // namespace game
