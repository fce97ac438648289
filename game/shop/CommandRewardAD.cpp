/*
 * Runs one rewarded video from request to outcome and turns the network's callbacks into the
 * caller's actions. Execute locks the input, picks the source, installs four callbacks on it, asks
 * for the spinner, starts SafetyTimeout and only then calls Show. The reward, failure and close
 * callbacks set flags and start the tasks Rewarded, Failed and Closed, which move to the main
 * thread, wait and then run the actions. These tasks and the time-out share answer_: whoever gets
 * TakeAnswer first decides the outcome, and a later claim is refused.
 */
#include "game/shop/CommandRewardAD.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameActionType.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameSound.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/shop/IRewardAd.h"
#include "game/shop/RewardAdSources.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIViews.h"
#include "game/ui/library/WaitingSpinner.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AdView";

// An empty std::function throws when called, and the actions default to empty, so the test here
// lets a caller pass just the ones it needs.
void Run(const CommandRewardAD::Action& action) {
    if (action) {
        action();
    }
}

const char* OkOrNull(const void* p) {
    return p != nullptr ? "OK" : "NULL";
}

const char* TypeName(CommandRewardAD::ADType type) {
    return type == CommandRewardAD::ADType::Max ? "Max" : "Popcorn";
}

// With no ad sources set up this is false, so the constructor then keeps the type the caller asked
// for.
bool IsPayTarget() {
    auto* sources = IRewardAdSources::Current();
    return sources != nullptr && sources->IsPayTarget();
}
} // namespace

// The choice of network is settled here for the command's whole life: a pay target gets Popcorn
// even when the caller passed Max, and Source() later goes by type_ alone.
CommandRewardAD::CommandRewardAD(ADType type, Action onReward, Action onFail, Action onClose)
    : type_(IsPayTarget() ? ADType::Popcorn : type), onReward_(std::move(onReward)),
      onFail_(std::move(onFail)), onClose_(std::move(onClose)) {
    // The id names this command's spinner request, so CloseSpinner can cancel that one by it. Each
    // number is padded to sixteen hex digits: 5 becomes 0000000000000005.
    auto& random = engine::Engine::Current().random();
    senderId_ = fmt::format("{:016x}{:016x}", random(), random());
}

// The reward and close actions share a flag on the heap, because each is a separate closure that
// outlives this call. onNoReward serves both as the fail action and, when nothing was paid, inside
// the close action. It does not run twice for one show, since Closed runs no close action after a
// failure.
std::shared_ptr<CommandRewardAD> CommandRewardAD::PaidOrNot(ADType type, Action onReward,
                                                            Action onNoReward) {
    auto paid = std::make_shared<bool>(false);
    return std::make_shared<CommandRewardAD>(
        type,
        [paid, onReward = std::move(onReward)] {
            *paid = true;
            // The flag is already set at this point, so a reward action that throws still counts
            // as paid and the close action does not report a missing reward.
            Run(onReward);
        },
        onNoReward,
        [paid, onNoReward] {
            if (!*paid) {
                Run(onNoReward);
            }
        });
}

// The first claim wins and later ones change nothing: after Paid, a claim of Failed returns false
// and answer_ stays Paid. Callers must act on the outcome only when this returns true.
bool CommandRewardAD::TakeAnswer(Answer answer) {
    if (answer_ != Answer::None) {
        return false;
    }
    answer_ = answer;
    return true;
}

// Does nothing without sources, outside a pay target, without a Popcorn source or with an empty
// key.
void CommandRewardAD::Preload(const std::string& placementKey) {
    auto* sources = IRewardAdSources::Current();
    auto* keyed = sources && sources->IsPayTarget() ? sources->Popcorn() : nullptr;
    if (keyed && !placementKey.empty()) {
        keyed->RequestPreload(placementKey);
    }
}

bool CommandRewardAD::OwnsAdRemoval() {
    const auto& bought = UserAPI::GetPurchase().InAppData;
    auto it = bought.find(kAdRemoveSku);
    return it != bought.end() && it->second.purchaseTime > 0;
}

// Null when no sources exist or when the chosen network has no source; Execute treats both as a
// failed show.
IRewardAd* CommandRewardAD::Source() const {
    auto* sources = IRewardAdSources::Current();
    if (sources == nullptr) {
        return nullptr;
    }
    return type_ == ADType::Max ? sources->Max() : sources->Popcorn();
}

// Nothing thrown by an action may get past here, because the callers still have to release the
// input afterwards. In Rewarded an escaping exception would also leave rewardRan_ false, and
// Closed would wait for it without end.
void CommandRewardAD::RunAction(const Action& action, const char* which) {
    try {
        Run(action);
    } catch (const std::exception& ex) {
        Log::Error(kLog, "the caller's {} action failed: {}", which, ex.what());
        ExceptionLogger::LogException(ex, which);
    } catch (...) {
        Log::Error(kLog, "the caller's {} action failed", which);
        ExceptionLogger::LogException(std::current_exception(), which);
    }
}

void CommandRewardAD::InputLock() {
    InputSwitch::Lock();
}

void CommandRewardAD::InputRelease() {
    InputSwitch::Release();
}

// When the dialog is missing this only logs, so the fail action that follows still runs.
void CommandRewardAD::ShowTryAgain() {
    auto* views = UIViews::Instance();
    if (views == nullptr || !views->messagePopup) {
        Log::Warn(kLog, "no message dialog for {}", kTryAgain);
        return;
    }
    views->messagePopup->SetMessage(StringTables::Current().Get(kTryAgain))
        .SetOneButton()
        .OpenImmediate();
}

// Two paths finish before this returns, running their actions directly: owned ad removal and a
// missing source. Otherwise the outcome arrives later through the callbacks. That path calls
// shared_from_this, which throws std::bad_weak_ptr if no shared_ptr owns the command.
void CommandRewardAD::Execute(int, const std::string& placementKey, bool skip) {
    Log::Info(kLog, "🎯 [AdView] START - Type: {}, Skip: {}, Key: {}", TypeName(type_), skip,
              placementKey.empty() ? "null" : placementKey);
    InputLock();
    UserAPI::SaveAllData(false);
    Log::Info(kLog, "✅ [AdView] InputLock called");
    IRewardAd* source = Source();
    Log::Info(kLog, "🎯 [AdView] Reward selected - IsNull: {}, Type: {}", source == nullptr,
              source == nullptr ? "NULL" : TypeName(type_));
    // Tested before the null source, so an owner of ad removal is paid even where no video could
    // be played. Rewarded is bypassed, so the ad flag, the analytics event and the daily quest do
    // not move.
    if (skip && OwnsAdRemoval()) {
        Log::Info(kLog, "⏭️ [AdView] Ad skipped - ADREMOVE_PACKAGE purchased");
        TakeAnswer(Answer::Paid);
        RunAction(onReward_, "reward");
        RunAction(onClose_, "close");
        InputRelease();
        return;
    }
    if (source == nullptr) {
        Log::Error(kLog, "❌ [AdView] Reward is NULL! Type: {}", TypeName(type_));
        auto* sources = IRewardAdSources::Current();
        Log::Error(kLog, "   MaxAdsMain.Reward: {}", OkOrNull(sources ? sources->Max() : nullptr));
        Log::Error(kLog, "   SDKInitializer.Instance: {}", OkOrNull(sources));
        Log::Error(kLog, "   SDKInitializer.Instance.Popcorn: {}",
                   OkOrNull(sources ? sources->Popcorn() : nullptr));
        ShowTryAgain();
        TakeAnswer(Answer::Failed);
        RunAction(onFail_, "failure");
        InputRelease();
        return;
    }
    Log::Info(kLog, "✅ [AdView] Registering callbacks...");
    // The next command replaces these reports; until then they keep this one alive.
    auto self = shared_from_this();
    // The answer is taken inside the callback and not in the later task, so a close that is still
    // in its pause already finds Paid.
    source->OnRewarded = [self] {
        Log::Info(kLog, "🎁 [OnRewarded] Callback triggered");
        if (self->adTimedOut_) {
            return;
        }
        if (!self->TakeAnswer(Answer::Paid)) {
            Log::Warn(kLog, "a reward reported after the video had answered; not paid");
            return;
        }
        // Read only by the log line in OnClose; what the caller gets depends on answer_.
        self->isRewarded_ = true;
        // Runs on a later frame for its own short pause; it holds the command it serves.
        Rewarded(self).Forget();
    };
    source->OnFail = [self] {
        Log::Warn(kLog, "⚠️ [OnFail] Callback triggered");
        if (self->adTimedOut_) {
            return;
        }
        // Set even when the answer is refused below, because the time-out must stand down once the
        // video is over.
        self->ended_ = true;
        if (!self->TakeAnswer(Answer::Failed)) {
            Log::Warn(kLog, "a failure reported after the video had answered; ignored");
            return;
        }
        Failed(self).Forget();
    };
    source->OnDisplayed = [self] {
        Log::Info(kLog, "📺 [OnDisplayed] Ad displayed, closing spinner");
        // From here on the time-out no longer acts, however long the video runs.
        self->displayed_ = true;
        self->CloseSpinner();
    };
    source->OnClose = [self] {
        Log::Info(kLog, "🚪 [OnClose] Callback triggered - isRewarded: {}", self->isRewarded_);
        // No answer is taken yet: Closed does that after its pause, which leaves room for a late
        // reward. With a close at 0 ms and a reward at 100 ms, the reward takes Paid first, and
        // Closed, waking after about 300 ms, waits for the reward action before the close action.
        if (!self->adTimedOut_) {
            self->ended_ = true;
            Closed(self).Forget();
        }
    };
    Log::Info(kLog, "✅ [AdView] Callbacks registered");
    // Without views the video plays with no spinner. The request holds the command weakly, so a
    // panel that arrives after the command is gone is ignored.
    if (auto* views = UIViews::Instance()) {
        std::weak_ptr<CommandRewardAD> weak = self;
        views->connector.Request(senderId_, UIType::WaitingSpinner, kSpinnerId,
                                 [weak](UI_Base* panel) {
                                     if (auto command = weak.lock()) {
                                         command->OnSpinnerResponse(panel);
                                     }
                                 });
    }
    // Watches the video for the run's real time; it holds the command only weakly.
    SafetyTimeout(self).Forget();
    // Callbacks, spinner request and time-out are all in place before Show, so even a report made
    // during the call finds its handler. Popcorn with an empty key uses the Show without a key.
    if (type_ != ADType::Popcorn || placementKey.empty()) {
        Log::Info(kLog, "🚀 [AdView] Calling reward.Show() - MAX");
        source->Show();
        Log::Info(kLog, "✅ [AdView] reward.Show() called - END");
    } else {
        Log::Info(kLog, "🚀 [AdView] Calling reward.Show(key: {}) - Popcorn", placementKey);
        source->Show(placementKey);
        Log::Info(kLog, "✅ [AdView] reward.Show(key) called");
    }
}

// The shared_ptr is taken by value so that the coroutine owns a copy across its waits; a reference
// could dangle after the first one.
engine::Task<> CommandRewardAD::Rewarded(std::shared_ptr<CommandRewardAD> self) {
    auto main = engine::Tasks::SwitchToMainThread();
    co_await main;
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    self->CloseSpinner();
    Log::Info(kLog, "✅ [OnRewarded] Switched to main thread");
    // The ad is counted before the pause and the caller's action, so an action that throws does
    // not lose the quest progress.
    UserAPI::UpdateLogData(kShowAdFlag, 1);
    GameAnalytics::AdRewardEvents();
    if (auto* quests = WalletLinks::Get().quests()) {
        quests->SetDailyQuestProgress(GameActionType::VIEW_AD, 1);
    }
    InputLock();
    auto pause = engine::Tasks::DelayMs(kActionDelayMs);
    co_await pause;
    Log::Info(kLog, "✅ [OnRewarded] Invoking _onReward");
    RunAction(self->onReward_, "reward");
    // Set after the action whether or not it threw; Closed waits for this flag before it runs the
    // close action.
    self->rewardRan_ = true;
    GameSound::ReapplyAudioConfiguration();
    InputRelease();
    Log::Info(kLog, "✅ [OnRewarded] Completed");
}

engine::Task<> CommandRewardAD::Failed(std::shared_ptr<CommandRewardAD> self) {
    auto main = engine::Tasks::SwitchToMainThread();
    co_await main;
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    self->CloseSpinner();
    // The message opens before the pause, so the player sees it before the fail action changes the
    // screen.
    ShowTryAgain();
    auto pause = engine::Tasks::DelayMs(kActionDelayMs);
    co_await pause;
    Log::Warn(kLog, "⚠️ [OnFail] Invoking _onFail");
    RunAction(self->onFail_, "failure");
    GameSound::ReapplyAudioConfiguration();
    InputRelease();
    Log::Warn(kLog, "⚠️ [OnFail] Completed");
}

engine::Task<> CommandRewardAD::Closed(std::shared_ptr<CommandRewardAD> self) {
    auto main = engine::Tasks::SwitchToMainThread();
    co_await main;
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    self->CloseSpinner();
    InputLock();
    auto pause = engine::Tasks::DelayMs(kActionDelayMs);
    co_await pause;
    // Only now does the close claim the outcome. If the claim is refused, the video has either
    // paid, handled below, or failed, in which case Failed runs the caller's action and none runs
    // here.
    if (self->TakeAnswer(Answer::Closed)) {
        // Closed before the reward: the caller hears it, so its button is ready again.
        Log::Info(kLog, "⏭️ [OnClose] Invoking _onClose (not rewarded)");
        RunAction(self->onClose_, "close");
    } else if (self->answer_ == Answer::Paid) {
        // A reward reported just after the close pays first: the close action follows it.
        auto paid = engine::Tasks::WaitUntil([self] { return self->rewardRan_; });
        co_await paid;
        Log::Info(kLog, "✅ [OnClose] Invoking _onClose (rewarded)");
        RunAction(self->onClose_, "close");
    }
    // Reached for all three outcomes, so sound, input and music are restored even when no action
    // ran here.
    GameSound::ReapplyAudioConfiguration();
    InputRelease();
    GameSound::ComebackRePlayBGM();
    Log::Info(kLog, "✅ [OnClose] Completed");
}

engine::Task<> CommandRewardAD::SafetyTimeout(std::weak_ptr<CommandRewardAD> weak) {
    // Real time, so a paused or slowed game clock does not stretch the wait.
    auto wait = engine::Tasks::Delay(kSafetyTimeoutSeconds, engine::TimeKind::Real);
    co_await wait;
    // TakeAnswer stands last in the condition below because it changes answer_: it may be reached
    // only when the command is alive and the video has not ended or appeared. Put earlier, it
    // would mark a video still on screen as failed and its reward would be refused.
    auto self = weak.lock();
    // A video on screen may run as long as it likes: its reward and close still count.
    if (!self || self->ended_ || self->displayed_ || !self->TakeAnswer(Answer::Failed)) {
        co_return;
    }
    Log::Error(kLog, "❌ [AdView] Safety timeout (150s) - no ad callback received, forcing cleanup");
    self->adTimedOut_ = true;
    self->CloseSpinner();
    // The caller is told the video failed, so whatever waits for it is freed; nothing the
    // video reports from now on reaches the caller.
    auto onFail = std::exchange(self->onFail_, nullptr);
    // With the fail action moved to a local, all three slots are empty before it runs, so a
    // Dispose called from inside it cannot destroy the function being executed.
    self->onReward_ = {};
    self->onClose_ = {};
    ShowTryAgain();
    RunAction(onFail, "failure");
    GameSound::ReapplyAudioConfiguration();
    InputRelease();
    GameSound::ComebackRePlayBGM();
}

// A null panel or one of another type gives a null spinner_, which CloseSpinner passes over.
void CommandRewardAD::OnSpinnerResponse(UI_Base* panel) {
    spinner_ = dynamic_cast<WaitingSpinner*>(panel);
}

// Covers both states of the spinner: one already open is closed, and a request still waiting is
// cancelled so it cannot open afterwards. One show calls this several times, on display, reward
// and close, hence the reset to null.
void CommandRewardAD::CloseSpinner() {
    if (spinner_) {
        spinner_->Close();
    }
    spinner_ = nullptr;
    if (auto* views = UIViews::Instance()) {
        views->connector.CancelRequest(senderId_);
    }
}

// Empties the actions but does not stop the video or a running task: such a task still finishes
// and releases the input, with no action left to run.
void CommandRewardAD::Dispose() {
    CloseSpinner();
    onFail_ = {};
    onReward_ = {};
    onClose_ = {};
}

} // namespace game
