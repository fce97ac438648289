#pragma once
// The mediation network outside the paying regions: starts it with its own key and, once it has
// started, makes and loads the rewarded video and tells the service start-up (MaxInit).

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "game/services/MaxRewardAd.h"

namespace game {

class MaxAdsMain {
public:
    explicit MaxAdsMain(engine::Engine&) {}
    static MaxAdsMain& Instance();

    // Starting: once per run.
    void Init();
    // The rewarded video; empty until the network has started, and always in the paying regions.
    MaxRewardAd* Reward() const { return reward_.get(); }
    // The country the network reported when it started; empty before.
    const std::string& countryCode() const { return countryCode_; }
    bool IsInitialized() const { return initialized_; }

private:
    std::unique_ptr<MaxRewardAd> reward_;
    engine::Subscription started_;
    std::string countryCode_;
    bool initCalled_ = false;
    bool initialized_ = false;
};

} // namespace game
