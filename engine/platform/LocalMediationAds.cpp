/*
 * Imitates an ad network on the machine itself: an ad unit moves from Idle through Loading and
 * Ready to Showing and back to Idle, with the outcomes taken from the settings. The states live in
 * units_, and results are raised as events from queue_ or from the presenter's closing call, so a
 * caller hears them after its request has returned. A ready ad lasts for one show, even a failed
 * one, and the unit must then be loaded again.
 */
#include "engine/platform/LocalMediationAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

LocalMediationAds::LocalMediationAds(AdsSettings settings,
                                     std::shared_ptr<IPlatformPresenter> presenter,
                                     std::string countryCode)
    : settings_(settings), presenter_(std::move(presenter)), countryCode_(std::move(countryCode)) {
    if (Engine* engine = Engine::TryCurrent()) {
        focus_ = engine->onApplicationFocus.Subscribe([this](bool focused) {
            queue_.Later([this, focused] { onApplicationStateChanged.Raise(focused); });
        });
    }
}

void LocalMediationAds::Initialize() {
    if (initializing_ || initialized_) {
        return;
    }
    initializing_ = true;
    // The flag initializing_ covers the wait until this runs, so a second call in between does not
    // raise onInitialized twice.
    queue_.Later([this] {
        initialized_ = true;
        initializing_ = false;
        onInitialized.Raise(MediationConfiguration{countryCode_});
    });
}

AdInfo LocalMediationAds::InfoOf(const std::string& adUnitId, const std::string& placement) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.networkName = kNetworkName;
    info.placement = placement;
    info.revenue = settings_.revenue;
    return info;
}

void LocalMediationAds::LoadRewardedAd(const std::string& adUnitId) {
    // An unknown unit is created here as Idle, the first enumerator, and so counts as free to
    // load.
    UnitState& state = units_[adUnitId];
    if (state == UnitState::Loading || state == UnitState::Ready || state == UnitState::Showing) {
        return;
    }
    ++loadRequests_;
    state = UnitState::Loading;
    if (verbose_) {
        Log::Debug("LocalMediationAds", "loading {}", adUnitId);
    }
    // The setting is in milliseconds and the queue takes seconds: 1500 becomes 1.5.
    double delay = settings_.loadDelayMs / 1000.0;
    switch (settings_.load) {
    // The unit stays Loading, so later loads of it return early and are not counted.
    case AdsSettings::Load::Never:
        return;
    case AdsSettings::Load::Fill:
        queue_.After(delay, [this, adUnitId] {
            units_[adUnitId] = UnitState::Ready;
            onRewardedAdLoaded.Raise(adUnitId, InfoOf(adUnitId, ""));
        });
        return;
    case AdsSettings::Load::NoFill:
    case AdsSettings::Load::Fail: {
        AdError error = settings_.load == AdsSettings::Load::NoFill
                            ? AdError{AdErrorCodes::kNoFill, "No fill"}
                            : AdError{AdErrorCodes::kInternal, "The test network is set to fail"};
        queue_.After(delay, [this, adUnitId, error] {
            // Idle is set before the event, so a handler can ask for the next load at once.
            units_[adUnitId] = UnitState::Idle;
            onRewardedAdLoadFailed.Raise(adUnitId, error);
        });
        return;
    }
    }
}

bool LocalMediationAds::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second == UnitState::Ready;
}

void LocalMediationAds::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    // Taken once, so all events of this show carry the same placement and revenue even if the
    // settings change meanwhile.
    AdInfo info = InfoOf(adUnitId, placement);
    if (!IsRewardedAdReady(adUnitId) || settings_.show == AdsSettings::Show::Fail) {
        AdError error =
            IsRewardedAdReady(adUnitId)
                ? AdError{AdErrorCodes::kDisplayFailed, "The test network is set to fail a show"}
                : AdError{AdErrorCodes::kNotReady, "No ad is ready"};
        // A unit that was not ready keeps its state; one still Loading can go on to become Ready.
        if (IsRewardedAdReady(adUnitId)) {
            units_[adUnitId] = UnitState::Idle;
        }
        queue_.Later([this, adUnitId, error, info] {
            onRewardedAdDisplayFailed.Raise(adUnitId, error, info);
        });
        return;
    }
    units_[adUnitId] = UnitState::Showing;
    bool rewards = settings_.show == AdsSettings::Show::Reward;
    // The presenter may call finish after this object is gone; the token expires with the queue
    // and finish then touches nothing.
    std::weak_ptr<bool> alive = queue_.alive();
    auto finish = [this, alive, adUnitId, info, rewards](bool watchedToEnd) {
        if (alive.expired()) {
            return;
        }
        units_[adUnitId] = UnitState::Idle;
        // The reward goes out before the hidden event, so a handler of the latter already knows
        // whether one was earned.
        if (rewards && watchedToEnd) {
            onRewardedAdReceivedReward.Raise(adUnitId, AdReward{"reward", 1}, info);
        }
        onRewardedAdHidden.Raise(adUnitId, info);
    };
    queue_.Later([this, adUnitId, info, rewards, finish] {
        onRewardedAdDisplayed.Raise(adUnitId, info);
        onRewardedAdRevenuePaid.Raise(adUnitId, info);
        if (presenter_) {
            presenter_->ShowTestAd(TestAd{"mediation", info.placement, 5, rewards}, finish);
        } else {
            // Without a presenter the ad counts as watched to its end.
            queue_.Later([finish] { finish(true); });
        }
    });
}

} // namespace engine
