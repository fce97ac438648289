#pragma once
// The rewarded-video sources the rewarded-ad command picks from, which the outside services
// above the shop provide. The run's wiring files them as the run's IRewardAdSources; with none,
// there is no source and the command reports a failure.

#include "game/data/GameRun.h"

namespace game {

class IRewardAd;

class IRewardAdSources {
public:
    virtual ~IRewardAdSources() = default;
    // Whether the player's region watches the offer-wall network's videos.
    virtual bool IsPayTarget() const = 0;
    // The mediation network's video and the offer-wall network's, or nullptr.
    virtual IRewardAd* Max() = 0;
    virtual IRewardAd* Popcorn() = 0;

    // The run's, or nullptr.
    static IRewardAdSources* Current() { return GameRun::FindCurrent<IRewardAdSources>(); }
};

} // namespace game
