#pragma once
// The ad mediation network's rewarded video: start, load, show, and its reports. Every report
// arrives on the main thread on a later frame.

#include <string>

#include "engine/event/Event.h"
#include "engine/platform/AdTypes.h"

namespace engine {

class IMediationAds {
public:
    virtual ~IMediationAds() = default;

    // Starting: onInitialized follows later.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Rewarded video of one ad unit.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) = 0;

    Event<MediationConfiguration> onInitialized{"mediationInitialized"};
    Event<std::string, AdInfo> onRewardedAdLoaded{"rewardedAdLoaded"};
    Event<std::string, AdError> onRewardedAdLoadFailed{"rewardedAdLoadFailed"};
    Event<std::string, AdInfo> onRewardedAdDisplayed{"rewardedAdDisplayed"};
    Event<std::string, AdInfo> onRewardedAdClicked{"rewardedAdClicked"};
    Event<std::string, AdInfo> onRewardedAdRevenuePaid{"rewardedAdRevenuePaid"};
    Event<std::string, AdInfo> onRewardedAdHidden{"rewardedAdHidden"};
    Event<std::string, AdError, AdInfo> onRewardedAdDisplayFailed{"rewardedAdDisplayFailed"};
    Event<std::string, AdReward, AdInfo> onRewardedAdReceivedReward{"rewardedAdReceivedReward"};
    // The application's focus as the network reports it (true: back in the foreground).
    Event<bool> onApplicationStateChanged{"applicationStateChanged"};
};

} // namespace engine
