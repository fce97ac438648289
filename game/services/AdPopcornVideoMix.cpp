/*
 * Holds one keyed ad at a time and turns its callback reports into awaitable loads and shows.
 * Load() replaces the ad and hooks its reports; each is posted to the main thread, updates the
 * loaded state and raises an event of this class. LoadAsync() and ShowAsync() subscribe to those
 * events for the length of one call and wait on completion sources, which a report or a time limit
 * settles, whichever comes first. A show needs a loaded ad and uses it up, so each show has to be
 * preceded by a load.
 */
#include "game/services/AdPopcornVideoMix.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/task/Tasks.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AdPopcornVideoMix";
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}
} // namespace

double AdPopcornVideoMix::Now() const {
    return engine::Engine::Current().time().realtimeSinceStartup;
}

// An expired ad still has isLoaded_ set, so this can be false while the flag is true;
// IsAdExpired() tells that case from having no ad at all.
bool AdPopcornVideoMix::IsLoaded() const {
    return isLoaded_ && Age() < AdCacheExpireSeconds;
}

bool AdPopcornVideoMix::IsAdExpired() const {
    return isLoaded_ && Age() >= AdCacheExpireSeconds;
}

// The generation number is read when the report arrives and compared when the action runs. If
// CleanupVideoMixAd() raised it in between, say from 4 to 5, the queued report belongs to a
// released ad and is dropped, so it can't change the state of the ad that followed.
void AdPopcornVideoMix::OnMain(std::function<void()> action) {
    std::weak_ptr<int> generation = generation_;
    const int expected = *generation_;
    engine::MainThread::Post([generation, expected, action = std::move(action)] {
        auto g = generation.lock();
        if (!g || *g != expected) {
            return;
        }
        try {
            action();
        } catch (const std::exception& ex) {
            Log::Error(kLog, "a report failed: {}", ex.what());
        }
    });
}

void AdPopcornVideoMix::Load(const std::string& placementId) {
    isLoaded_ = false;
    loadedPlacementId_.clear();
    currentPlacementId_ = placementId;
    // The old ad goes before the new one is made, whatever its state, so even a load of the same
    // key starts from nothing.
    CleanupVideoMixAd();
    if (network_ == nullptr) {
        Log::Error(kLog, "[AdPopcornVideoMix] no ad network to load from");
        return;
    }
    videoMixAd_ = network_->CreateVideoMix(placementId);
    auto& ad = *videoMixAd_;
    sdkHandlers_ += ad.onLoaded.Subscribe([this] {
        OnMain([this] {
            isLoaded_ = true;
            loadedTime_ = Now();
            // currentPlacementId_ is still the key of this ad, since a newer Load() would have
            // made this report stale before it ran.
            loadedPlacementId_ = currentPlacementId_;
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdLoaded");
            OnAdLoaded.Raise();
        });
    });
    sdkHandlers_ += ad.onLoadFailed.Subscribe([this](int code, std::string message) {
        OnMain([this, code, message] {
            isLoaded_ = false;
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdLoadFailed: {} - {}", code,
                      message);
            OnAdLoadFailed.Raise(code, message);
        });
    });
    sdkHandlers_ += ad.onOpened.Subscribe([this] {
        OnMain([this] {
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdOpened");
            OnAdOpened.Raise();
        });
    });
    sdkHandlers_ += ad.onOpenFailed.Subscribe([this] {
        OnMain([this] {
            // The key is cleared with the flag, so the next LoadAsync() for it asks the network
            // again.
            isLoaded_ = false;
            loadedPlacementId_.clear();
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdOpenFailed");
            OnAdOpenFailed.Raise();
        });
    });
    sdkHandlers_ += ad.onClosed.Subscribe([this](int type) {
        OnMain([this, type] {
            isLoaded_ = false;
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdClosed: {}", type);
            OnAdClosed.Raise(type);
        });
    });
    sdkHandlers_ += ad.onPlayCompleted.Subscribe([this](bool completed, int networkNo) {
        OnMain([this, completed, networkNo] {
            isLoaded_ = false;
            Log::Info(kLog,
                      "[AdPopcornVideoMix] Android HandlePlayCompleted: adNetworkNo={}, "
                      "completed={}",
                      networkNo, TrueFalse(completed));
            OnPlayCompleted.Raise(completed);
        });
    });
    sdkHandlers_ += ad.onClicked.Subscribe([this] {
        OnMain([this] {
            Log::Info(kLog, "[AdPopcornVideoMix] Android HandleAdClicked");
            OnAdClicked.Raise();
        });
    });
    ad.Load();
    Log::Info(kLog, "[AdPopcornVideoMix] Android Load called: {}", placementId);
}

// Detaching the handlers stops new reports, and raising the generation discards those already
// posted; both are needed before the ad is released. Without an ad there is nothing to make stale,
// so the number stays as it is.
void AdPopcornVideoMix::CleanupVideoMixAd() {
    if (!videoMixAd_) {
        return;
    }
    sdkHandlers_.Clear();
    ++*generation_;
    videoMixAd_.reset();
}

void AdPopcornVideoMix::Show() {
    Log::Info(kLog, "[AdPopcornVideoMix] Show() called - _isLoaded: {}", TrueFalse(isLoaded_));
    if (!isLoaded_) {
        Log::Error(kLog, "[AdPopcornVideoMix] Cannot show - ad not loaded");
        return;
    }
    if (videoMixAd_) {
        videoMixAd_->Show();
    }
    // One load pays for one show: the flag drops as soon as the show is asked for, without waiting
    // for the ad to open.
    isLoaded_ = false;
    loadedPlacementId_.clear();
    Log::Info(kLog, "[AdPopcornVideoMix] Android Show called");
}

// Races a delay against whatever else may settle the source: the first TrySetResult() wins, and
// the message is logged only if the limit won. The coroutine lambda takes everything as parameters
// because these are copied into its frame, while captures would die with the temporary lambda.
template <class T>
void AdPopcornVideoMix::TimeLimit(engine::TaskCompletionSource<T> source, double seconds, T value,
                                  std::string message) {
    // Never cancelled: a limit that comes after its step finished does nothing.
    [](engine::TaskCompletionSource<T> src, double s, T v, std::string m) -> engine::Task<> {
        auto wait = engine::Tasks::Delay(s, engine::TimeKind::Real);
        co_await wait;
        if (src.TrySetResult(v)) {
            Log::Warn(kLog, "{}", m);
        }
    }(std::move(source), seconds, value, std::move(message))
                                                                                 .Forget();
}

// The same race for a source without a value; the waiter can't tell a time-out from the real
// event.
void AdPopcornVideoMix::TimeLimit(engine::TaskCompletionSource<> source, double seconds,
                                  std::string message) {
    [](engine::TaskCompletionSource<> src, double s, std::string m) -> engine::Task<> {
        auto wait = engine::Tasks::Delay(s, engine::TimeKind::Real);
        co_await wait;
        if (src.TrySetResult()) {
            Log::Warn(kLog, "{}", m);
        }
    }(std::move(source), seconds, std::move(message))
                                                                           .Forget();
}

engine::Task<bool> AdPopcornVideoMix::LoadAsync(std::string placementId, double timeoutSeconds) {
    // Only a fresh ad of the same key is reused; a fresh ad of another key falls through to
    // Load(), which replaces it.
    if (isLoaded_ && loadedPlacementId_ == placementId && Age() < AdCacheExpireSeconds) {
        Log::Info(kLog, "[AdPopcornVideoMix] LoadAsync SKIP - already loaded: {}", placementId);
        co_return true;
    }
    if (isLoaded_ && Age() >= AdCacheExpireSeconds) {
        Log::Warn(kLog,
                  "[AdPopcornVideoMix] LoadAsync - cached ad expired ({:.0f}s), reloading: {}",
                  Age(), placementId);
        isLoaded_ = false;
        loadedPlacementId_.clear();
    }
    Log::Info(kLog, "[AdPopcornVideoMix] LoadAsync START - placementId: {}, timeout: {}",
              placementId,
              timeoutSeconds <= 0 ? std::string("NONE") : fmt::format("{}s", timeoutSeconds));
    engine::TaskCompletionSource<bool> tcs;
    // Kept so that CancelLoad() can end the wait from outside.
    currentLoadTcs_ = tcs;
    engine::SubscriptionSet handlers;
    // Subscribed before Load() so that no report can slip past between the request and the wait.
    handlers += OnAdLoaded.Subscribe([tcs]() mutable {
        Log::Info(kLog, "[AdPopcornVideoMix] LoadAsync - OnLoaded");
        tcs.TrySetResult(true);
    });
    handlers += OnAdLoadFailed.Subscribe([tcs](int code, std::string message) mutable {
        Log::Info(kLog, "[AdPopcornVideoMix] LoadAsync - OnFailed: {}, {}", code, message);
        tcs.TrySetResult(false);
    });
    Log::Info(kLog, "[AdPopcornVideoMix] Calling Load()...");
    Load(placementId);
    // Zero or less means no limit. A time-out ends only the wait: the ad stays hooked, so if it
    // loads late it still becomes the loaded ad, and a later LoadAsync() for the same key returns
    // true at once.
    if (timeoutSeconds > 0) {
        TimeLimit(tcs, timeoutSeconds, false,
                  fmt::format("[AdPopcornVideoMix] LoadAsync timed out after {}s", timeoutSeconds));
    }
    Log::Info(kLog, "[AdPopcornVideoMix] Waiting for load result...");
    auto wait = tcs.task();
    const bool result = co_await wait;
    Log::Info(kLog, "[AdPopcornVideoMix] Load result: {}", TrueFalse(result));
    handlers.Clear();
    // During the wait CancelLoad() may have emptied the field or another LoadAsync() may have
    // stored its own source there; only this call's source may be cleared.
    if (currentLoadTcs_ && currentLoadTcs_->SameAs(tcs)) {
        currentLoadTcs_.reset();
    }
    co_return result;
}

// Acts only while a LoadAsync() is pending, so an ad whose load has finished is kept. The waiting
// call returns false.
void AdPopcornVideoMix::CancelLoad() {
    if (!currentLoadTcs_) {
        return;
    }
    Log::Info(kLog, "[AdPopcornVideoMix] CancelLoad - cancelling in-progress load");
    auto tcs = *currentLoadTcs_;
    // Emptied before the result is set, so a LoadAsync() that resumes finds no source of its own
    // left to clear.
    currentLoadTcs_.reset();
    tcs.TrySetResult(false);
    isLoaded_ = false;
    loadedPlacementId_.clear();
    CleanupVideoMixAd();
}

engine::Task<bool> AdPopcornVideoMix::ShowAsync() {
    Log::Info(kLog, "[AdPopcornVideoMix] ShowAsync START - _isLoaded: {}", TrueFalse(isLoaded_));
    Log::Info(kLog, "[AdPopcornVideoMix] TRY TO SHOW {}", gameObject().name());
    if (!isLoaded_) {
        Log::Error(kLog, "[AdPopcornVideoMix] Cannot show - ad not loaded");
        co_return false;
    }
    struct ShowRecord {
        bool wasOpened = false;
        std::optional<bool> playResult;
        double startTime = 0;
    };
    // Shared with the handlers, which fill it in while this coroutine is suspended.
    auto record = std::make_shared<ShowRecord>();
    engine::TaskCompletionSource<bool> opened;
    engine::TaskCompletionSource<> closed;
    engine::SubscriptionSet handlers;
    handlers += OnPlayCompleted.Subscribe([record](bool completed) {
        Log::Info(kLog, "[AdPopcornVideoMix] ShowAsync - OnCompleted: {}", TrueFalse(completed));
        // Only noted, not acted on: the show ends with the close, and this result is read after
        // that.
        record->playResult = completed;
    });
    handlers += OnAdOpened.Subscribe([this, record, opened]() mutable {
        Log::Info(kLog, "[AdPopcornVideoMix] ShowAsync - OnOpened");
        record->wasOpened = true;
        record->startTime = Now();
        opened.TrySetResult(true);
    });
    handlers += OnAdClosed.Subscribe([closed](int type) mutable {
        Log::Info(kLog, "[AdPopcornVideoMix] ShowAsync - OnClosed: {}", type);
        closed.TrySetResult();
    });
    handlers += OnAdOpenFailed.Subscribe([opened]() mutable {
        Log::Info(kLog, "[AdPopcornVideoMix] ShowAsync - OnFailed");
        opened.TrySetResult(false);
    });
    Log::Info(kLog, "[AdPopcornVideoMix] Calling Show()...");
    Show();
    // An ad that reports neither opening nor failure counts as failed once this limit passes.
    TimeLimit(opened, kOpenTimeoutSeconds, false,
              "[AdPopcornVideoMix] ShowAsync open timed out after 15s");
    Log::Info(kLog, "[AdPopcornVideoMix] Waiting for ad open...");
    auto openWait = opened.task();
    if (!co_await openWait) {
        Log::Info(kLog, "[AdPopcornVideoMix] Ad failed to open");
        co_return false;
    }
    // Started only now, so a slow opening takes nothing from the time allowed for watching. When
    // it runs out, the show goes on as if the ad had closed.
    TimeLimit(closed, kCloseTimeoutSeconds,
              "[AdPopcornVideoMix] ShowAsync close timed out after 60s");
    Log::Info(kLog, "[AdPopcornVideoMix] Waiting for ad close...");
    auto closeWait = closed.task();
    co_await closeWait;
    Log::Info(kLog, "[AdPopcornVideoMix] Ad close event received");
    // The handlers stay subscribed through this wait, so a play result that arrives after the
    // close still counts.
    auto focus = WaitForFocus();
    co_await focus;
    handlers.Clear();
    if (record->playResult) {
        Log::Info(kLog, "[AdPopcornVideoMix] Show result: {} (from PlayCompleted)",
                  TrueFalse(*record->playResult));
        co_return *record->playResult;
    }
    // Without a play result, the time since opening decides. startTime is set by then, because
    // only the OnAdOpened handler settles the opening with true. The span also includes the wait
    // for focus, so it is somewhat longer than the ad was on screen.
    const double duration = Now() - record->startTime;
    const bool watched = duration >= MinAdDisplaySeconds;
    Log::Info(kLog,
              "[AdPopcornVideoMix] Show result: {} (displayDuration: {:.1f}s, min: {}s, "
              "wasOpened: {})",
              TrueFalse(watched), duration, MinAdDisplaySeconds, TrueFalse(record->wasOpened));
    co_return watched;
}

// Gives the app time to come back to the front after the ad. It polls every 100 ms and adds up the
// steps, not the clock, giving up after about 3 seconds; an app that already has focus still waits
// one frame plus the final 200 ms.
engine::Task<> AdPopcornVideoMix::WaitForFocus() {
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    double counted = 0;
    while (!engine::Engine::Current().applicationFocused() && counted < 3) {
        auto step = engine::Tasks::DelayMs(100);
        co_await step;
        counted += 0.1;
    }
    auto settle = engine::Tasks::DelayMs(200);
    co_await settle;
    Log::Info(kLog, "[AdPopcornVideoMix] focus: {}",
              TrueFalse(engine::Engine::Current().applicationFocused()));
}

// A preloaded ad of this key makes the load step return at once. False covers a failed or
// timed-out load, an ad that didn't open and one not watched to the end, so the caller can't tell
// these apart.
engine::Task<bool> AdPopcornVideoMix::LoadAndShowAsync(std::string placementId) {
    auto load = LoadAsync(placementId, kShowLoadTimeoutSeconds);
    if (!co_await load) {
        co_return false;
    }
    auto show = ShowAsync();
    co_return co_await show;
}

void AdPopcornVideoMix::OnDestroy() {
    // Released first, so no report of the ad can raise the events whose subscribers are dropped
    // next.
    CleanupVideoMixAd();
    OnAdLoaded.Clear();
    OnAdLoadFailed.Clear();
    OnAdOpened.Clear();
    OnAdOpenFailed.Clear();
    OnAdClosed.Clear();
    OnPlayCompleted.Clear();
    OnAdClicked.Clear();
}

} // namespace game
