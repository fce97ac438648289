#include "game/shop/CommandRewardAD.h"

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/GameAnalytics.h"
#include "game/data/UserAPI.h"
#include "game/shop/IRewardAd.h"
#include "game/shop/RewardAdSources.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "CommandRewardAD";

void Run(const CommandRewardAD::Action& action) {
    if (action) {
        action();
    }
}

bool IsPayTarget() {
    auto* sources = IRewardAdSources::Current();
    return sources != nullptr && sources->IsPayTarget();
}
} // namespace

CommandRewardAD::CommandRewardAD(ADType type, Action onReward, Action onFail, Action onClose)
    : type_(IsPayTarget() ? ADType::Popcorn : type), onReward_(std::move(onReward)),
      onFail_(std::move(onFail)), onClose_(std::move(onClose)) {}

bool CommandRewardAD::OwnsAdRemoval() {
    const auto& bought = UserAPI::GetPurchase().InAppData;
    auto it = bought.find(kAdRemoveSku);
    return it != bought.end() && it->second.purchaseTime > 0;
}

IRewardAd* CommandRewardAD::Source() const {
    auto* sources = IRewardAdSources::Current();
    if (sources == nullptr) {
        return nullptr;
    }
    return type_ == ADType::Max ? sources->Max() : sources->Popcorn();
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
    // The next command replaces these reports; until then they keep this one alive.
    auto self = shared_from_this();
    source->OnRewarded = [self] { self->Report(self->onReward_, true, false); };
    source->OnClose = [self] {
        self->Report(self->paid_ ? self->onClose_ : Action{}, false, true);
    };
    source->OnFail = [self] { self->Report(self->onFail_, false, true); };
    source->OnDisplayed = {};
    // Holds the command until the video answers or the safety time passes, whichever is first.
    SafetyTimeout(self).Forget();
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
        GameAnalytics::AdRewardEvents();
    }
    // A frame and a short pause, then the caller's action; the task holds nothing else.
    RunLater(std::move(action)).Forget();
    finished_ = ends;
}

engine::Task<> CommandRewardAD::RunLater(Action action) {
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    auto pause = engine::Tasks::DelayMs(kActionDelayMs);
    co_await pause;
    Run(action);
}

engine::Task<> CommandRewardAD::SafetyTimeout(std::shared_ptr<CommandRewardAD> self) {
    auto wait = engine::Tasks::Delay(kSafetyTimeoutSeconds, engine::TimeKind::Real);
    co_await wait;
    if (!self->finished_) {
        Log::Warn(kLog, "the rewarded video did not answer within {} s", kSafetyTimeoutSeconds);
        self->Report(self->paid_ ? Action{} : self->onFail_, false, true);
    }
}

} // namespace game
