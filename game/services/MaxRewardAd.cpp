/*
 * Keeps one rewarded video loaded and passes its events on to the callbacks set on the object. A
 * successful load clears the back-off, a failed one starts a wait that loads again, and a video
 * that was hidden or failed to display is followed by a new load, so loading goes on without the
 * caller. isLoading_ allows one open request at a time and isRetrying_ one wait. The network's
 * reports name an ad unit, and the handlers act only on their own.
 */
#include "game/services/MaxRewardAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/task/Tasks.h"
#include "game/services/Analytics.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "MaxRewardAd";
}

double MaxRewardAd::RetryDelaySeconds(int failedLoads) {
    // Doubles with each failure: 2 s after the first, 4 s after the second, until the exponent
    // reaches kMaxRetryExponent. The lower bound makes a count of 0 give 2 s as well.
    return std::pow(2.0, std::clamp(failedLoads, 1, kMaxRetryExponent));
}

MaxRewardAd::MaxRewardAd(engine::IMediationAds& ads, std::string adUnitId, std::string platformName)
    : ads_(ads), adUnitId_(std::move(adUnitId)), platformName_(std::move(platformName)) {
    // The dump's view of the video: loaded, loading, and the back-off after failed loads.
    report_ = engine::StateReport::Add("maxAds", [this] {
        // The delay is shown as 0 when nothing has failed, since RetryDelaySeconds would answer 2
        // for a count of 0.
        return nlohmann::ordered_json{
            {"loaded", IsReady()},
            {"loading", isLoading_},
            {"failedLoads", retryAttempt_},
            {"retrying", isRetrying_},
            {"retryDelaySeconds", retryAttempt_ > 0 ? RetryDelaySeconds(retryAttempt_) : 0.0}};
    });
}

MaxRewardAd::~MaxRewardAd() {
    // The waiting coroutine is owned by nobody and uses this object when it wakes, so it must be
    // cancelled here.
    StopRetry();
}

void MaxRewardAd::Init() {
    Log::Info(kLog, "[MaxRewardAd] Init: subscribing the rewarded-video reports");
    auto mine = [this](const std::string& unit) { return unit == adUnitId_; };
    subscriptions_ += ads_.onRewardedAdLoaded.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo& info) {
            if (mine(unit)) {
                OnLoaded(info);
            }
        });
    subscriptions_ += ads_.onRewardedAdLoadFailed.Subscribe(
        [this, mine](const std::string& unit, const engine::AdError& error) {
            if (mine(unit)) {
                OnLoadFailed(error);
            }
        });
    subscriptions_ += ads_.onRewardedAdDisplayed.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo& info) {
            if (mine(unit)) {
                Log::Info(kLog, "[MaxRewardAd] displayed ({})", info.networkName);
                Call(OnDisplayed);
            }
        });
    subscriptions_ +=
        ads_.onRewardedAdClicked.Subscribe([mine](const std::string& unit, const engine::AdInfo&) {
            if (mine(unit)) {
                Log::Info(kLog, "[MaxRewardAd] clicked");
            }
        });
    subscriptions_ += ads_.onRewardedAdRevenuePaid.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo& info) {
            if (mine(unit)) {
                OnRevenuePaid(info);
            }
        });
    subscriptions_ += ads_.onRewardedAdHidden.Subscribe(
        [this, mine](const std::string& unit, const engine::AdInfo&) {
            if (mine(unit)) {
                Log::Info(kLog, "[MaxRewardAd] hidden; loading the next video");
                // The next load is requested before OnClose runs, so the callback already finds it
                // under way.
                LoadRewardedAd();
                Call(OnClose);
            }
        });
    subscriptions_ += ads_.onRewardedAdDisplayFailed.Subscribe(
        [this, mine](const std::string& unit, const engine::AdError& error, const engine::AdInfo&) {
            if (mine(unit)) {
                Log::Error(kLog, "[MaxRewardAd] display failed: {} {}", error.code, error.message);
                LoadRewardedAd();
                Call(OnFail);
            }
        });
    subscriptions_ += ads_.onRewardedAdReceivedReward.Subscribe(
        [this, mine](const std::string& unit, const engine::AdReward& reward,
                     const engine::AdInfo&) {
            if (mine(unit)) {
                Log::Info(kLog, "[MaxRewardAd] reward received: {} {}", reward.amount,
                          reward.label);
                Call(OnRewarded);
            }
        });
    Log::Info(kLog, "[MaxRewardAd] Init: reports subscribed");
    // Comes last, so that a report made during the call already has its handler.
    LoadRewardedAd();
}

void MaxRewardAd::LoadRewardedAd() {
    if (isLoading_) {
        Log::Warn(kLog, "[MaxRewardAd] Already loading, skipping duplicate request");
        return;
    }
    // Set before the request goes out; if the answer came inside the call, setting it afterwards
    // would leave it stuck at true.
    isLoading_ = true;
    Log::Info(kLog, "[MaxRewardAd] loading, attempt {}", retryAttempt_ + 1);
    ads_.LoadRewardedAd(adUnitId_);
}

void MaxRewardAd::OnLoaded(const engine::AdInfo& info) {
    Log::Info(kLog, "[MaxRewardAd] loaded from {} (estimated revenue {})", info.networkName,
              info.revenue);
    retryAttempt_ = 0;
    isRetrying_ = false;
    isLoading_ = false;
    // A wait may still be running, because closing a video can start a load during the back-off.
    // Without this it would load again over the filled video.
    StopRetry();
}

void MaxRewardAd::OnLoadFailed(const engine::AdError& error) {
    Log::Error(kLog, "[MaxRewardAd] load failed: {} {}", error.code, error.message);
    // Cleared before the early return below; otherwise every later load would be skipped as a
    // duplicate.
    isLoading_ = false;
    // Reached when a load started during the back-off fails too. The wait already running will
    // load again, so the failure is not counted and the delay does not grow.
    if (isRetrying_) {
        Log::Warn(kLog, "[MaxRewardAd] Already retrying, skipping duplicate");
        return;
    }
    isRetrying_ = true;
    ++retryAttempt_;
    const double delay = RetryDelaySeconds(retryAttempt_);
    Log::Info(kLog, "[MaxRewardAd] next load in {} s (attempt {})", delay, retryAttempt_ + 1);
    // Releases the source of the previous wait, which is still held after that wait has run out.
    StopRetry();
    retryStop_ = std::make_unique<engine::CancellationTokenSource>();
    // The wait belongs to the video, not to a scene object, so a failure before the game scene
    // exists still leads to a next load; a filled load or the video's end trips it.
    RetryAfter(delay, retryStop_->Token()).Forget();
}

void MaxRewardAd::StopRetry() {
    if (retryStop_) {
        retryStop_->Cancel();
        retryStop_.reset();
    }
}

engine::Task<> MaxRewardAd::RetryAfter(double seconds, engine::CancellationToken stop) {
    auto wait = engine::Tasks::Delay(seconds, engine::TimeKind::Real, stop);
    // False means the wait was cancelled, perhaps by the destructor, so no member may be touched
    // on this path.
    if (!co_await wait) {
        co_return;
    }
    // Cleared before the load; otherwise its failure would pass for a duplicate in OnLoadFailed
    // and no further wait would start.
    isRetrying_ = false;
    Log::Info(kLog, "[MaxRewardAd] retrying the load");
    LoadRewardedAd();
}

bool MaxRewardAd::IsReady() const {
    return ads_.IsRewardedAdReady(adUnitId_);
}

void MaxRewardAd::Show() {
    const bool ready = IsReady();
    Log::Info(kLog, "[MaxRewardAd] Show - ready: {}", ready);
    if (!ready) {
        Log::Warn(kLog, "[MaxRewardAd] no video ready (failed loads {}, retrying {})",
                  retryAttempt_, isRetrying_);
        // No load is started from here; that is left to the open request or the running back-off.
        Call(OnFail);
        return;
    }
    ads_.ShowRewardedAd(adUnitId_, {});
}

void MaxRewardAd::Show(const std::string&) {
    Show();
}

void MaxRewardAd::OnRevenuePaid(const engine::AdInfo& info) {
    Log::Info(kLog, "[MaxRewardAd] revenue paid: {}", info.revenue);
    // Revenue reports go to the analytics one at a time; the log line above needs no lock.
    std::lock_guard lock(locker_);
    Analytics::MediationAdRevenue(platformName_, info);
}

} // namespace game
