#pragma once
// What the board's bars and screens ask of the outside services, which sit above the board:
// rewarded ads and the once-per-install analytics events. Set by the run's wiring for as long
// as it lives; unset, no ad can be shown (the fail action runs) and nothing is sent.

#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "game/data/GameRun.h"

namespace game {

class IBoardServices {
public:
    using Action = std::function<void()>;
    virtual ~IBoardServices() = default;

    // An event sent once per install.
    virtual void CustomEvent(const std::string& name) = 0;
    // A rewarded ad for a named placement ("inventory", "bottom_bar_1", ...). `onReward` runs
    // after an ad that pays (at once for a player who owns ad removal); `onFail` when it does
    // not pay: none could be shown, it failed, or the player closed it early. One of the two
    // always runs, once.
    virtual void ShowRewardedAd(const std::string& placement, Action onReward, Action onFail) = 0;
    // The same, where the partner's points may come with the ad: in the paying regions a
    // player who owns ad removal chooses between the points (an ad watched through, then the
    // point box) and the plain reward; without ad removal the ad is watched through and the
    // point box follows. Elsewhere it is ShowRewardedAd.
    virtual void ShowPartnerRewardedAd(const std::string& placement, Action onReward,
                                       Action onFail) {
        ShowRewardedAd(placement, std::move(onReward), std::move(onFail));
    }
    // Readies the placement's ad as its screen opens, where the network preloads (the paying
    // regions' keyed placements); elsewhere nothing happens.
    virtual void PreloadRewardedAd(const std::string& placement) { (void)placement; }

    // The one in use in the running game, or nullptr.
    static IBoardServices* Current() { return GameRun::Attached<IBoardServices>(); }
    // Attaches `services` to the running game for as long as the subscription lives.
    [[nodiscard]] static engine::Subscription Set(IBoardServices* services) {
        return GameRun::Attach(services);
    }

    // The helpers the board calls.
    static void SendEvent(const std::string& name) {
        if (auto* current = Current()) {
            current->CustomEvent(name);
        }
    }
    static void PreloadAd(const std::string& placement) {
        if (auto* current = Current()) {
            current->PreloadRewardedAd(placement);
        }
    }
    static void RewardedAd(const std::string& placement, Action onReward, Action onFail) {
        if (Current() == nullptr) {
            if (onFail) {
                onFail();
            }
            return;
        }
        Current()->ShowRewardedAd(placement, std::move(onReward), std::move(onFail));
    }
    static void PartnerRewardedAd(const std::string& placement, Action onReward, Action onFail) {
        if (Current() == nullptr) {
            if (onFail) {
                onFail();
            }
            return;
        }
        Current()->ShowPartnerRewardedAd(placement, std::move(onReward), std::move(onFail));
    }
};

} // namespace game
