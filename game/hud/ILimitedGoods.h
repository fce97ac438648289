#pragma once
// The shop's limited goods as the item book sees them: the current offers, buying one, and the
// shop's answer to a diamond offer the player cannot afford. The shop sits above the book and
// sets itself for as long as it lives; unset, the book shows no offers.

#include <vector>

#include "engine/event/Event.h"
#include "game/data/GameRun.h"
#include "game/data/SavedItemInfo.h"

namespace game {

class ILimitedGoods {
public:
    virtual ~ILimitedGoods() = default;
    virtual std::vector<SavedItemInfo> ShopProducts() const = 0;
    // Pays the price, grants the item, marks the offer bought and raises OnPurchase.
    virtual void OnPurchase(const SavedItemInfo& offer) = 0;
    // The player tapped a diamond offer without the diamonds: the shop opens its gift, its
    // one-time offer or the not-enough-diamonds screen.
    virtual void OnLackOfDia() = 0;

    // The one in use in the running game, or nullptr.
    static ILimitedGoods* Current() { return GameRun::Attached<ILimitedGoods>(); }
    // Attaches `shop` to the running game for as long as the subscription lives.
    [[nodiscard]] static engine::Subscription Set(ILimitedGoods* shop) {
        return GameRun::Attach(shop);
    }
};

} // namespace game
