#pragma once
// The mediation network's rewarded video of one ad unit: loads at once, shows when loaded and
// loads again after every close or failure.

#include <string>

#include "engine/event/Event.h"
#include "engine/platform/IMediationAds.h"
#include "game/shop/IRewardAd.h"

namespace game {

class MaxRewardAd : public IRewardAd {
public:
    MaxRewardAd(engine::IMediationAds& ads, std::string adUnitId);

    void Load();
    bool IsReady() const override;
    void Show() override;
    // The mediation network has no keyed placements; the key names the placement in reports.
    void Show(const std::string& placementKey) override;
    const std::string& adUnitId() const { return adUnitId_; }

private:
    engine::IMediationAds& ads_;
    std::string adUnitId_;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
