#include "game/services/MaxRewardAd.h"

#include "engine/core/Log.h"

namespace game {

MaxRewardAd::MaxRewardAd(engine::IMediationAds& ads, std::string adUnitId)
    : ads_(ads), adUnitId_(std::move(adUnitId)) {
    auto mine = [this](const std::string& unit) { return unit == adUnitId_; };
    subscriptions_.Add(ads_.onRewardedAdDisplayed.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo&) {
            if (mine(unit)) {
                Call(OnDisplayed);
            }
        }));
    subscriptions_.Add(ads_.onRewardedAdReceivedReward.Subscribe(
        [this, mine](const std::string& unit, const engine::AdReward&, const engine::AdInfo&) {
            if (mine(unit)) {
                Call(OnRewarded);
            }
        }));
    subscriptions_.Add(ads_.onRewardedAdHidden.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo&) {
            if (mine(unit)) {
                Call(OnClose);
                Load();
            }
        }));
    subscriptions_.Add(ads_.onRewardedAdDisplayFailed.Subscribe(
        [this, mine](const std::string& unit, const engine::AdError& error, const engine::AdInfo&) {
            if (mine(unit)) {
                engine::Log::Warn("MaxRewardAd", "the video failed to show: {}", error.message);
                Call(OnFail);
                Load();
            }
        }));
}

void MaxRewardAd::Load() {
    ads_.LoadRewardedAd(adUnitId_);
}

bool MaxRewardAd::IsReady() const {
    return ads_.IsRewardedAdReady(adUnitId_);
}

void MaxRewardAd::Show() {
    Show(std::string());
}

void MaxRewardAd::Show(const std::string& placementKey) {
    if (!IsReady()) {
        engine::Log::Info("MaxRewardAd", "no video loaded for {}", adUnitId_);
        Call(OnFail);
        Load();
        return;
    }
    ads_.ShowRewardedAd(adUnitId_, placementKey);
}

} // namespace game
