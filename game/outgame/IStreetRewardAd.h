#pragma once
// The rewarded ad the street's cart plays, as the street reaches it: the shop and the ad
// services sit above the street, and the run's wiring sets this for as long as it lives. The
// wiring decides between the video and the partner's reward choice; unset, the cart stays away.

#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "game/data/GameRun.h"

namespace game {

class IStreetRewardAd {
public:
    using Action = std::function<void()>;
    virtual ~IStreetRewardAd() = default;
    // Plays the placement's rewarded ad (ad removal owned: none) and runs `onReward` only when
    // the ad reported its reward; `onEnd` runs when the ad ended without one.
    virtual void ShowRewardAd(const std::string& placement, Action onReward, Action onEnd) = 0;
    // Asks the network to have the placement's video ready.
    virtual void Preload(const std::string& placement) = 0;

    static IStreetRewardAd* Current() { return GameRun::Attached<IStreetRewardAd>(); }
    [[nodiscard]] static engine::Subscription Set(IStreetRewardAd* ads) {
        return GameRun::Attach(ads);
    }
};

} // namespace game
