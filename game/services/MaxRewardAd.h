#pragma once
// The mediation network's rewarded video of one ad unit: keeps one video loaded, loads again
// after every close or failed show, and after a failed load waits 2, 4, 8, 16, 32 and then 64
// real seconds before the next try. A show with nothing loaded fails at once and starts no
// load. Each paid impression's revenue is recorded.

#include <memory>
#include <mutex>
#include <string>

#include "engine/event/Event.h"
#include "engine/platform/IMediationAds.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/shop/IRewardAd.h"

namespace game {

class MaxRewardAd : public IRewardAd {
public:
    // The wait after the n-th failed load in a row: 2 to the power of min(n, 6) seconds.
    static constexpr int kMaxRetryExponent = 6;
    static double RetryDelaySeconds(int failedLoads);

    // The platform name is the mediation service's own name for itself in revenue records.
    MaxRewardAd(engine::IMediationAds& ads, std::string adUnitId, std::string platformName);
    ~MaxRewardAd() override;

    // Subscribes the network's reports and starts the first load.
    void Init();
    // Asks the network for a video, unless a load is already out.
    void LoadRewardedAd();
    bool IsReady() const override;
    void Show() override;
    // The mediation network has no keyed placements: the key is not used.
    void Show(const std::string& placementKey) override;

    const std::string& adUnitId() const { return adUnitId_; }
    int retryAttempt() const { return retryAttempt_; }
    bool isRetrying() const { return isRetrying_; }
    bool isLoading() const { return isLoading_; }

private:
    void OnLoaded(const engine::AdInfo& info);
    void OnLoadFailed(const engine::AdError& error);
    void OnRevenuePaid(const engine::AdInfo& info);
    void StopRetry();
    engine::Task<> RetryAfter(double seconds, engine::CancellationToken stop);

    engine::IMediationAds& ads_;
    std::string adUnitId_;
    std::string platformName_;
    int retryAttempt_ = 0;
    bool isRetrying_ = false;
    bool isLoading_ = false;
    // Trips the pending retry wait: a load that filled, or the video going away.
    std::unique_ptr<engine::CancellationTokenSource> retryStop_;
    std::mutex locker_;
    engine::SubscriptionSet subscriptions_;
    engine::Subscription report_;
};

} // namespace game
