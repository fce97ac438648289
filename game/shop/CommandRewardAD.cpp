#include "game/shop/CommandRewardAD.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/task/Tasks.h"
#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"
#include "game/services/IRewardAd.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/SDKInitializer.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "CommandRewardAD";

void Run(const CommandRewardAD::Action& action) {
    if (action) {
        action();
    }
}
} // namespace

CommandRewardAD::CommandRewardAD(ADType type, Action onReward, Action onFail, Action onClose)
    : type_(SDKInitializer::IsPayTarget() ? ADType::Popcorn : type), onReward_(std::move(onReward)),
      onFail_(std::move(onFail)), onClose_(std::move(onClose)) {}

bool CommandRewardAD::OwnsAdRemoval() {
    const auto& bought = UserAPI::GetPurchase().InAppData;
    auto it = bought.find(kAdRemoveSku);
    return it != bought.end() && it->second.purchaseTime > 0;
}

IRewardAd* CommandRewardAD::Source() const {
    if (type_ == ADType::Max) {
        return MaxAdsMain::Instance().Reward();
    }
    // The second network's rewarded video is not wired to this command yet.
    return nullptr;
}

void CommandRewardAD::Execute(int, const std::string& placementKey, bool skip) {
    UserAPI::SaveAllData(false);
    if (skip && OwnsAdRemoval()) {
        Run(onReward_);
        Run(onClose_);
        return;
    }
    IRewardAd* source = Source();
    if (source == nullptr) {
        Log::Info(kLog, "no rewarded video source; try_again");
        Run(onFail_);
        return;
    }
    keepAlive_ = shared_from_this();
    source->OnRewarded = [this] { Report(onReward_, true, false); };
    source->OnClose = [this] { Report(paid_ ? onClose_ : Action{}, false, true); };
    source->OnFail = [this] { Report(onFail_, false, true); };
    source->OnDisplayed = {};
    timeout_ = SafetyTimeout();
    timeout_.Start();
    if (type_ == ADType::Popcorn) {
        source->Show(placementKey);
    } else {
        source->Show();
    }
}

void CommandRewardAD::Report(Action action, bool paid, bool ends) {
    if (finished_) {
        return;
    }
    if (paid && !paid_) {
        paid_ = true;
        UserAPI::UpdateLogData("SHOW_AD", 1);
        Analytics::AdRewardEvents();
    }
    RunLater(std::move(action)).Forget();
    if (ends) {
        Finish();
    }
}

engine::Task<> CommandRewardAD::RunLater(Action action) {
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    auto pause = engine::Tasks::DelayMs(kActionDelayMs);
    co_await pause;
    Run(action);
}

engine::Task<> CommandRewardAD::SafetyTimeout() {
    auto wait = engine::Tasks::Delay(kSafetyTimeoutSeconds, engine::TimeKind::Real);
    co_await wait;
    if (!finished_) {
        Log::Warn(kLog, "the rewarded video did not answer within {} s", kSafetyTimeoutSeconds);
        Report(paid_ ? Action{} : onFail_, false, true);
    }
}

void CommandRewardAD::Finish() {
    finished_ = true;
    if (IRewardAd* source = Source()) {
        source->OnRewarded = {};
        source->OnClose = {};
        source->OnFail = {};
    }
    // Dropped last: the safety time-out may be the task that is running now.
    auto keep = std::move(keepAlive_);
    engine::MainThread::Post([keep] {});
}

} // namespace game
