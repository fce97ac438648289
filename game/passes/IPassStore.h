#pragma once
// What the passes need of the store and the ads: a purchase through the game's one purchase path
// (its grant reaches the passes exactly once, before the record is saved) and a product's price
// text. The run files the answer; without one nothing can be bought.

#include <functional>
#include <string>

#include "game/data/GameRun.h"

namespace game {

class IPassStore {
public:
    virtual ~IPassStore() = default;
    // Buys the product; `done` hears whether it was paid and granted.
    virtual void Buy(const std::string& sku, std::function<void(bool)> done) = 0;
    // The store's localised price, or empty when the store does not know it.
    virtual std::string PriceText(const std::string& sku) = 0;
    // A rewarded video; `onReward` runs only once the ad has reported its reward (owned ad
    // removal skips the video), `onNoReward` when it did not pay (closed early or failed).
    virtual void ShowRewardedAd(std::function<void()> onReward,
                                std::function<void()> onNoReward) = 0;

    static IPassStore* Current() { return GameRun::FindCurrent<IPassStore>(); }
};

} // namespace game
