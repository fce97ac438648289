#pragma once
// What the board's bars and screens ask of the outside services, which sit above the board:
// rewarded ads and the once-per-install analytics events. Set by the run's wiring for as long
// as it lives; unset, no ad can be shown (the fail action runs) and nothing is sent.

#include <functional>
#include <string>

#include "engine/event/Event.h"

namespace game {

class IBoardServices {
public:
    using Action = std::function<void()>;
    virtual ~IBoardServices() = default;

    // An event sent once per install.
    virtual void CustomEvent(const std::string& name) = 0;
    // A rewarded ad for a named placement ("inventory", "bottom_bar_1", ...). `onReward` runs
    // after an ad that pays (at once for a player who owns ad removal); `onFail` when none
    // could be shown.
    virtual void ShowRewardedAd(const std::string& placement, Action onReward, Action onFail) = 0;

    // The one in use, or nullptr.
    static IBoardServices* Current() { return current_; }
    [[nodiscard]] static engine::Subscription Set(IBoardServices* services) {
        current_ = services;
        return engine::Subscription([services] {
            if (current_ == services) {
                current_ = nullptr;
            }
        });
    }

    // The helpers the board calls.
    static void SendEvent(const std::string& name) {
        if (current_ != nullptr) {
            current_->CustomEvent(name);
        }
    }
    static void RewardedAd(const std::string& placement, Action onReward, Action onFail) {
        if (current_ == nullptr) {
            if (onFail) {
                onFail();
            }
            return;
        }
        current_->ShowRewardedAd(placement, std::move(onReward), std::move(onFail));
    }

private:
    static inline IBoardServices* current_ = nullptr;
};

} // namespace game
