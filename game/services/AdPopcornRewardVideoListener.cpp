/*
 * Wraps one network video object: the constructor hooks its reports, and each report is posted
 * through OnMain() before it touches loading_ and attempt_ or raises an event for the owner.
 * Load() and LoadFailed() form a loop that ends in OnReadyToRewardVideo, with true once an ad has
 * loaded or false when the reloads are used up. Load() changes the same fields directly, so it
 * belongs on the main thread too.
 */
#include "game/services/AdPopcornRewardVideoListener.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AdPopcornRVListener";
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}
} // namespace

AdPopcornRewardVideoListener::AdPopcornRewardVideoListener(engine::IAdNetwork& network,
                                                           const std::string& placementKey)
    : video_(network.CreateRewardVideo(placementKey)) {
    auto& v = *video_;
    subscriptions_ += v.onLoaded.Subscribe([this] {
        OnMain([this] {
            loading_ = false;
            attempt_ = 0;
            Log::Info(kLog, "[AdPopcornRVListener] AOS OnRewardVideoAdLoaded - ready");
            OnReadyToRewardVideo.Raise(true);
        });
    });
    subscriptions_ += v.onLoadFailed.Subscribe([this](int code, std::string message) {
        OnMain([this, code, message] { LoadFailed(code, message); });
    });
    subscriptions_ +=
        v.onOpened.Subscribe([this] { OnMain([this] { OnOpenedRewardVideo.Raise(); }); });
    // A video that can't open is passed on as a play that was not completed, so whoever waits for
    // OnCompleteRewardVideo still gets an outcome.
    subscriptions_ += v.onOpenFailed.Subscribe([this] {
        OnMain([this] {
            Log::Error(kLog, "[AdPopcornRVListener] AOS OnRewardVideoAdOpenFailed");
            OnCompleteRewardVideo.Raise(false);
        });
    });
    subscriptions_ += v.onClosed.Subscribe([this](int) {
        OnMain([this] {
            Log::Info(kLog, "[AdPopcornRVListener] AOS OnRewardVideoAdClosed");
            OnClosedRewardVideo.Raise();
        });
    });
    subscriptions_ += v.onPlayCompleted.Subscribe([this](bool completed, int networkNo) {
        OnMain([this, completed, networkNo] {
            // loading_ must be false before Load() below, which would otherwise skip; the zeroed
            // attempt_ gives that load its full set of reloads.
            loading_ = false;
            attempt_ = 0;
            Log::Info(kLog,
                      "[AdPopcornRVListener] AOS OnRewardVideoPlayCompleted - completed: {}, "
                      "adNetworkNo: {}",
                      TrueFalse(completed), networkNo);
            OnCompleteRewardVideo.Raise(completed);
            Load();
        });
    });
    subscriptions_ += v.onPointRewardResult.Subscribe([this](bool result, int16_t reward) {
        OnMain([this, result, reward] {
            Log::Info(kLog,
                      "[AdPopcornRVListener] AOS OnRewardPlusCompleteResult - result: {}, "
                      "reward: {}",
                      TrueFalse(result), reward);
            OnCompleteNaverReward.Raise(result, reward);
        });
    });
}

// Members go in reverse order of declaration: alive_ first, which disarms posted actions, then the
// subscriptions, and video_ after them.
AdPopcornRewardVideoListener::~AdPopcornRewardVideoListener() = default;

// The posted action holds only a weak reference to alive_, so one that runs after this object is
// gone finds it expired and never uses the captured this. An exception from a subscriber is logged
// here and goes no further.
void AdPopcornRewardVideoListener::OnMain(std::function<void()> action) {
    std::weak_ptr<bool> alive = alive_;
    engine::MainThread::Post([alive, action = std::move(action)] {
        if (!alive.lock()) {
            return;
        }
        try {
            action();
        } catch (const std::exception& ex) {
            Log::Error(kLog, "a report failed: {}", ex.what());
        }
    });
}

void AdPopcornRewardVideoListener::Load() {
    if (loading_) {
        Log::Info(kLog, "[AdPopcornRVListener] Load() skipped - already loading");
        return;
    }
    // Set before the network call, so a second Load() is skipped until a report clears it.
    loading_ = true;
    Log::Info(kLog, "[AdPopcornRVListener] Load() START");
    video_->Load();
    Log::Info(kLog, "[AdPopcornRVListener] Android loadAd() called");
}

void AdPopcornRewardVideoListener::Show() {
    Log::Info(kLog, "[AdPopcornRVListener] Show() called");
    Log::Info(kLog, "[AdPopcornRVListener] Android showAd() calling...");
    video_->Show();
}

void AdPopcornRewardVideoListener::LoadFailed(int code, const std::string& message) {
    loading_ = false;
    Log::Warn(kLog,
              "[AdPopcornRVListener] AOS OnRewardVideoAdLoadFailed - code: {}, msg: {}, "
              "attempt: {}/{}",
              code, message, attempt_, TotalAttempt);
    // attempt_ counts reloads, not loads: failures that find it at 0, 1 and 2 raise it to 1, 2 and
    // 3 and load again, and the fourth failure in a row finds 3 and gives up. Zeroing it lets a
    // later Load() start afresh.
    if (attempt_ > 2) {
        Log::Error(kLog, "[AdPopcornRVListener] AOS Max retry reached ({}), giving up.",
                   TotalAttempt);
        attempt_ = 0;
        OnReadyToRewardVideo.Raise(false);
        return;
    }
    ++attempt_;
    Log::Info(kLog, "[AdPopcornRVListener] AOS Retrying load... attempt: {}", attempt_);
    Load();
}

} // namespace game
