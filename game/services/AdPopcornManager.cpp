/*
 * Offers two kinds of rewarded video on one ad network: a plain one through videoListener_ and
 * keyed ones through the AdPopcornVideoMix component. InitializeAdPopcorn creates the parts, and
 * the AdPopcornListener later calls FinishedInitialize, which loads the plain video and starts the
 * first keyed preload. Both Show methods report through the callback members such as OnRewarded
 * and OnFail, so a caller sets these before it calls Show. Keyed shows and preloads share one mix
 * object and take turns on it through isShowInProgress_ and isPreloading_.
 */
#include "game/services/AdPopcornManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/json/StateReport.h"
#include "engine/task/Tasks.h"
#include "game/data/PlatformServices.h"
#include "game/data/UserAPI.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/AdPopcornRewardVideoListener.h"
#include "game/services/AdPopcornVideoMix.h"
#include "game/services/Analytics.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AdPopcornManager";
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}
const char* OkOrNull(const void* p) {
    return p != nullptr ? "OK" : "NULL";
}
} // namespace

AdPopcornManager::AdPopcornManager() {
    report_ = engine::StateReport::Add("adPopcorn", [this] {
        // The keyed part of the report stays null while there is no mix object, so a reader can
        // tell that from a mix with nothing loaded.
        nlohmann::ordered_json keyed = nullptr;
        if (auto* mix = VideoMix()) {
            keyed = {{"current", mix->CurrentPlacementId()},
                     {"loaded", mix->IsLoaded() ? mix->LoadedPlacementId() : std::string()},
                     {"loadInProgress", mix->IsLoadInProgress()},
                     {"showInProgress", isShowInProgress_},
                     {"preloading", isPreloading_}};
        }
        return nlohmann::ordered_json{
            {"started", started_},
            {"readyToReward", readyToReward_},
            {"loadAttempt", videoListener_ ? videoListener_->attempt() : 0},
            {"loginToService", loginToService_},
            {"loginToNaver", loginToNaver_},
            {"overNaverCampaign", overNaverCampaign_},
            {"todayPoint", naverInformation_.todayPoint},
            {"todayLimit", naverInformation_.todayLimit},
            {"useEncourage", USE_Encourage()},
            {"cumulative", UserAPI::GetLogData(CumulativeKey, 0)},
            {"keyed", std::move(keyed)}};
    });
}

// The holder was kept across scene loads, so no scene change removes it; it has to be destroyed
// here together with its mix component.
AdPopcornManager::~AdPopcornManager() {
    if (holder_) {
        engine::GameObject::Destroy(holder_.get());
    }
}

// May return null, also after it has returned an object before, so the coroutines here ask again
// after a wait instead of keeping the pointer.
AdPopcornVideoMix* AdPopcornManager::VideoMix() const {
    return videoMix_.get();
}

// Runs the task with the mix component as its owner. Without a mix nothing is started and no
// callback is made, so a caller that owes somebody an answer must test for the mix first, as Show
// does.
void AdPopcornManager::StartTask(engine::Task<> task) {
    if (auto* mix = VideoMix()) {
        engine::StartTask(*mix, std::move(task));
    }
}

void AdPopcornManager::InitializeAdPopcorn() {
    // The flag is set at the very start, so a second call changes nothing even while the network
    // is still starting.
    if (started_) {
        return;
    }
    started_ = true;
    Log::Info(kLog, "[AdPopcornManager] InitializeAdPopcorn START");
    Log::Info(kLog, "[AdPopcornManager] Platform: Android");
    auto& platform = PlatformServices::Instance();
    network_ = &platform.adNetwork();
    const auto config = ServiceConfig::FromAssets();
    videoKeys_ = config.adNetworkVideoKeys;
    aosPlacementID_ = config.adNetworkRewardPlacementId;

    auto* holder = engine::GameObject::Create("AdPopcorn");
    // Keeps the mix component, and the tasks started on it, through a change of scene.
    engine::GameObject::DontDestroyOnLoad(holder);
    holder_ = holder;
    auto* mix = holder->AddComponent<AdPopcornVideoMix>();
    mix->SetNetwork(network_);
    videoMix_ = mix;

    network_->Initialize(config.adNetworkAppKey);
    callBackListener_ =
        std::make_unique<AdPopcornListener>(*this, *network_, platform.gameService());
    Log::Info(kLog, "[AdPopcornManager] CallBackListener: {}", OkOrNull(callBackListener_.get()));
    subscriptions_ += callBackListener_->OnGetNaverInformation.Subscribe(
        [this](std::string id, int16_t count, int16_t limit) {
            LoginNaverResult(id, count, limit);
        });
    if (!videoMix_) {
        Log::Error(kLog,
                   "[AdPopcornManager] VideoMix is not assigned! Please assign it in Inspector.");
    }
    Log::Info(kLog, "[AdPopcornManager] InitializeAdPopcorn COMPLETE");
}

// Called by the listener once the sign-in attempt is over, whatever its outcome. The plain video
// is requested at once, while the keyed preload runs as a task of its own and does not hold this
// call up.
void AdPopcornManager::FinishedInitialize() {
    Log::Info(kLog, "[AdPopcornManager] FinishedInitialize - SDK init callback received");
    RewardVideoIntegration();
    StartTask(PreloadInitialVideoMix());
}

void AdPopcornManager::RewardVideoIntegration() {
    Log::Info(kLog, "[AdPopcornManager] RewardVideoIntegration START");
    Log::Info(kLog, "[AdPopcornManager] Android placementID: {}", aosPlacementID_);
    videoListener_ = std::make_unique<AdPopcornRewardVideoListener>(*network_, aosPlacementID_);
    Log::Info(kLog, "[AdPopcornManager] VideoListener: {}", OkOrNull(videoListener_.get()));
    auto& v = *videoListener_;
    subscriptions_ +=
        v.OnReadyToRewardVideo.Subscribe([this](bool ready) { OnReadyToRewardVideo(ready); });
    // Completion, reward and close reports are posted to the main thread because they run caller
    // callbacks or write saved data. The ready and opened reports are handled directly, on
    // whichever thread raises them.
    subscriptions_ += v.OnCompleteRewardVideo.Subscribe([this](bool result) {
        engine::MainThread::Post([this, result] { CompleteRewardVideoCallback(result); });
    });
    subscriptions_ += v.OnCompleteNaverReward.Subscribe([this](bool result, int16_t reward) {
        engine::MainThread::Post(
            [this, result, reward] { CompleteNaverRewardCallback(result, reward); });
    });
    subscriptions_ += v.OnClosedRewardVideo.Subscribe(
        [this] { engine::MainThread::Post([this] { CloseRewardVideoCallBack(); }); });
    // The command's safety time-out stands down once the video is on screen.
    subscriptions_ += v.OnOpenedRewardVideo.Subscribe([this] { Call(OnDisplayed); });
    Log::Info(kLog, "[AdPopcornManager] Calling VideoListener.Load()...");
    // Load comes after all the subscriptions, so a report raised from within the call already
    // finds its handler.
    v.Load();
    Log::Info(kLog, "[AdPopcornManager] RewardVideoIntegration COMPLETE");
}

// Raised for both values, so listeners of PopcornInit also hear when the video stops being ready.
void AdPopcornManager::OnReadyToRewardVideo(bool ready) {
    Log::Info(kLog, "[AdPopcornManager] OnReadyToRewardVideo: {}", TrueFalse(ready));
    readyToReward_ = ready;
    SDKInitializer::PopcornInit().Raise(ready);
}

void AdPopcornManager::LoginService(bool login) {
    loginToService_ = login;
    Log::Info(kLog, "LOGIN TO SERVICES : {}", TrueFalse(login));
}

// An empty id means no account is linked. The day counts as used up when the count reaches the
// limit: 3 of 5 leaves the campaign open, 5 of 5 closes it, and a limit of 0 closes it from the
// start. The fields are set before the event is raised, so its listeners can already query the
// manager.
void AdPopcornManager::LoginNaverResult(const std::string& naverId, int16_t dayCount,
                                        int16_t dayLimit) {
    naverInformation_ = game::NaverInformation{naverId, dayCount, dayLimit};
    loginToNaver_ = !naverId.empty();
    overNaverCampaign_ = dayCount >= dayLimit;
    OnGetNaverInformation.Raise(naverId, dayCount, dayLimit);
}

// Every condition has to hold at the same moment. Since Show() clears readyToReward_, this turns
// false as soon as a plain video is shown and stays so until the next ready report.
bool AdPopcornManager::USE_Encourage() const {
    return SDKInitializer::Instance().AdPopcornInitialize() && !overNaverCampaign_ &&
           loginToNaver_ && loginToService_ && videoListener_ && readyToReward_;
}

bool AdPopcornManager::IsReady() const {
    return readyToReward_;
}

void AdPopcornManager::Show() {
    Log::Info(kLog, "[AdPopcornManager] Show() called - ReadyToReward: {}, VideoListener: {}",
              TrueFalse(readyToReward_), OkOrNull(videoListener_.get()));
    if (readyToReward_ && videoListener_) {
        // Readiness is used up before the listener is called, so a second Show() fails until
        // another video has reported ready.
        readyToReward_ = false;
        Log::Info(kLog,
                  "[AdPopcornManager] ReadyToReward reset to false, calling VideoListener.Show()");
        videoListener_->Show();
        return;
    }
    Log::Warn(kLog, "[AdPopcornManager] Show() FAILED - ReadyToReward is false, invoking OnFail");
    // The caller hears of the failure at once; the load started below serves a later request and
    // does not bring this one back.
    Call(OnFail);
    // A video given up after its reloads, or not reloaded after a close, loads again on demand.
    if (videoListener_) {
        videoListener_->Load();
    }
}

void AdPopcornManager::CompleteRewardVideoCallback(bool showResult) {
    Log::Info(kLog, "[AdPopcornManager] CompleteRewardVideoCallback - showResult: {}",
              TrueFalse(showResult));
    Log::Info(kLog, "[AdPopcornManager] Logging analytics: {}, placement: {}", kPlainRecord,
              aosPlacementID_);
    // The plain video is recorded whether or not it was completed, whereas a keyed show is
    // recorded only after success.
    Analytics::AdNetworkRecord(kPlainRecord, aosPlacementID_);
    if (showResult) {
        Log::Info(kLog, "[AdPopcornManager] RewardVideo completed - invoking OnRewarded");
        Call(OnRewarded);
    } else {
        Log::Warn(kLog, "[AdPopcornManager] RewardVideo not completed - invoking OnFail");
        Call(OnFail);
    }
}

// Adds the reward to a total kept in the player's log data, which starts from 0 when nothing is
// stored: a stored 120 and a reward of 15 give 135. A failed reward leaves the total as it was,
// and neither outcome calls OnRewarded or OnFail.
void AdPopcornManager::CompleteNaverRewardCallback(bool showResult, int16_t rewardValue) {
    Log::Info(kLog,
              "[AdPopcornManager] CompleteNaverRewardCallback - showResult: {}, rewardValue: {}",
              TrueFalse(showResult), rewardValue);
    if (!showResult) {
        Log::Warn(kLog, "[AdPopcornManager] Naver reward failed");
        return;
    }
    const int64_t total = UserAPI::GetLogData(CumulativeKey, 0) + rewardValue;
    UserAPI::UpdateLogData(CumulativeKey, total);
    Log::Info(kLog, "[AdPopcornManager] Naver reward saved - cumulative: {}", total);
}

void AdPopcornManager::CloseRewardVideoCallBack() {
    Log::Info(kLog, "[AdPopcornManager] CloseRewardVideoCallBack - invoking OnClose");
    Call(OnClose);
}

void AdPopcornManager::Show(const std::string& placementId) {
    Log::Info(kLog, "[AdPopcornManager] Show(key) called - placementId: {}",
              placementId.empty() ? "NULL/EMPTY" : placementId);
    // Without a key the request becomes a plain show, with its own readiness check and callbacks.
    if (placementId.empty()) {
        Log::Info(kLog, "[AdPopcornManager] placementId is empty, falling back to Show()");
        Show();
        return;
    }
    if (isShowInProgress_) {
        // The caller who asked now hears at once; the running show keeps its own caller.
        Log::Warn(kLog, "[AdPopcornManager] Show() BLOCKED - another show already in progress");
        Call(OnFail);
        return;
    }
    Log::Info(kLog, "[AdPopcornManager] Starting ShowVideoMixAsync - placementId: {}", placementId);
    // Tested here because StartTask would drop the task silently and the caller would never get an
    // answer.
    if (!VideoMix()) {
        Log::Error(kLog, "[AdPopcornManager] VideoMix is null! Cannot show ad");
        Call(OnFail);
        return;
    }
    StartTask(ShowVideoMixAsync(placementId));
}

// Settles any preload first, then loads and shows the key, reports the outcome and finally queues
// a preload of the same key. Past the preload stage, success, failure and a caught exception all
// continue to the common ending that calls onClose; when the mix is missing at the start, onFail
// is the only callback.
engine::Task<> AdPopcornManager::ShowVideoMixAsync(std::string placementId) {
    Log::Info(kLog, "[AdPopcornManager] ShowVideoMixAsync START - placementId: {}", placementId);
    // This show's caller: a later command's callbacks never take its outcome.
    const auto onRewarded = OnRewarded;
    const auto onFail = OnFail;
    const auto onClose = OnClose;
    const auto onDisplayed = OnDisplayed;
    auto* mix = VideoMix();
    if (mix == nullptr) {
        Log::Error(kLog, "[AdPopcornManager] VideoMix is null! Cannot show ad");
        Call(onFail);
        co_return;
    }
    if (isPreloading_) {
        if (mix->CurrentPlacementId() == placementId) {
            Log::Info(kLog, "[AdPopcornManager] Same key preloading, waiting for completion: {}",
                      placementId);
            // Waits for the running load instead of starting a second one for the same key. The
            // wait ends when the preload clears its flag, whether that load succeeded or not.
            auto done = engine::Tasks::WaitUntil([this] { return !isPreloading_; });
            co_await done;
            Log::Info(kLog, "[AdPopcornManager] Preload completed for: {}", placementId);
        } else {
            Log::Info(kLog,
                      "[AdPopcornManager] Different key preloading, cancelling. preload: {}, "
                      "requested: {}",
                      mix->CurrentPlacementId(), placementId);
            // The mix is busy with a key nobody asked for, so that load gives way to the player's
            // request. The frame that follows separates the cancelled load from the new one.
            CancelPreloadIfNeeded();
            auto frame = engine::Tasks::NextFrame();
            co_await frame;
        }
    }
    // Raised only now, after the preload is out of the way; from here on preloads wait and further
    // keyed shows are refused.
    isShowInProgress_ = true;
    Log::Info(kLog, "[AdPopcornManager] _isShowInProgress = true");
    // The subscription is held in a local for this one show. It is released below, so the opening
    // of a later video does not reach this caller's onDisplayed.
    auto opened = mix->OnAdOpened.Subscribe([onDisplayed] {
        Log::Info(kLog, "[AdPopcornManager] VideoMix Ad Opened - invoking OnDisplayed");
        Call(onDisplayed);
    });
    // A standard exception from the load is turned into onFail here, so the flag is still cleared
    // and onClose still called. Without this, the flag would stay set and block later keyed shows.
    try {
        Log::Info(kLog, "[AdPopcornManager] Calling videoMix.LoadAndShowAsync...");
        auto show = mix->LoadAndShowAsync(placementId);
        const bool result = co_await show;
        Log::Info(kLog, "[AdPopcornManager] LoadAndShowAsync result: {}", TrueFalse(result));
        if (result) {
            Log::Info(kLog, "[AdPopcornManager] VideoMix SUCCESS - logging analytics: {}",
                      kKeyedRecord);
            Analytics::AdNetworkRecord(kKeyedRecord, placementId);
            Log::Info(kLog, "[AdPopcornManager] Invoking OnRewarded");
            Call(onRewarded);
        } else {
            Log::Warn(kLog, "[AdPopcornManager] VideoMix FAILED - invoking OnFail");
            Call(onFail);
        }
    } catch (const std::exception& ex) {
        Log::Error(kLog, "[AdPopcornManager] ShowVideoMixAsync EXCEPTION: {}", ex.what());
        Call(onFail);
    }
    opened = {};
    // Cleared before onClose runs, so a caller may ask for the next show from inside that
    // callback.
    isShowInProgress_ = false;
    Log::Info(kLog, "[AdPopcornManager] _isShowInProgress = false");
    Log::Info(kLog, "[AdPopcornManager] Invoking OnClose");
    Call(onClose);
    Log::Info(kLog, "[AdPopcornManager] Preloading same key for next use: {}", placementId);
    // If onClose has already begun another show, the preload waits until that show is over.
    StartTask(PreloadVideoMixKey(placementId));
}

// Does nothing without configured keys. The delay and the wait for a running show both come before
// the preloading flag is raised, so a show requested in that time does not find a preload to wait
// for or cancel.
engine::Task<> AdPopcornManager::PreloadInitialVideoMix() {
    if (!VideoMix() || videoKeys_.empty()) {
        co_return;
    }
    auto wait = engine::Tasks::DelayMs(kInitialPreloadDelayMs);
    co_await wait;
    // A show that started meanwhile has the placement object; the preload waits for it.
    auto free = engine::Tasks::WaitUntil([this] { return !isShowInProgress_; });
    co_await free;
    auto* mix = VideoMix();
    // Tested again after the waits, since the mix may be gone by now, or another preload may have
    // started, in which case this one steps back.
    if (mix == nullptr || isPreloading_) {
        co_return;
    }
    // Only the first configured key is loaded ahead here; other keys load when they are shown or
    // passed to RequestPreload.
    const std::string key = videoKeys_[0];
    Log::Info(kLog, "[AdPopcornManager] Initial VideoMix preload START - key: {}", key);
    // Stays set across the await, because ShowVideoMixAsync and RequestPreload read it to learn
    // that the mix is loading.
    isPreloading_ = true;
    auto load = mix->LoadAsync(key, 0);
    const bool result = co_await load;
    isPreloading_ = false;
    Log::Info(kLog, "[AdPopcornManager] Initial VideoMix preload result: {} - key: {}",
              TrueFalse(result), key);
}

// A request that comes at a bad moment is dropped, not queued: during a show, during another
// preload, before initialisation or for an empty key it returns without a report. The caller has
// to ask again if it still wants the preload.
void AdPopcornManager::RequestPreload(const std::string& placementId) {
    if (!SDKInitializer::IsPayTarget() || !SDKInitializer::Instance().AdPopcornInitialize() ||
        !VideoMix() || placementId.empty() || isShowInProgress_ || isPreloading_) {
        return;
    }
    StartTask(PreloadVideoMixKey(placementId));
}

// The key is taken by value because the coroutine goes on after the caller's string may have
// ended. It waits for a running show to finish, since both use the same mix.
engine::Task<> AdPopcornManager::PreloadVideoMixKey(std::string placementId) {
    if (!VideoMix() || placementId.empty()) {
        co_return;
    }
    auto free = engine::Tasks::WaitUntil([this] { return !isShowInProgress_; });
    co_await free;
    auto* mix = VideoMix();
    if (mix == nullptr) {
        co_return;
    }
    Log::Info(kLog, "[AdPopcornManager] Preloading VideoMix key: {}", placementId);
    isPreloading_ = true;
    auto load = mix->LoadAsync(placementId, 0);
    const bool result = co_await load;
    isPreloading_ = false;
    Log::Info(kLog, "[AdPopcornManager] Preload result: {} - key: {}", TrueFalse(result),
              placementId);
}

// Stops a running load so that a show can use the mix; with no preload under way it does nothing.
void AdPopcornManager::CancelPreloadIfNeeded() {
    if (!isPreloading_ || !VideoMix()) {
        return;
    }
    Log::Info(kLog, "[AdPopcornManager] Cancelling preload for user-triggered ad request");
    VideoMix()->CancelLoad();
    // Cleared here instead of leaving it to the preload's own coroutine, so the show that
    // cancelled it sees the preload as ended straight away.
    isPreloading_ = false;
}

} // namespace game
