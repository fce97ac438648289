#pragma once
// What the order bar reads from subsystems built on top of it: whether the shop floors have a
// decoration the player can buy now (the go-to-building cell shows then). The run's wiring
// files the answering side as the run's IOrderBarLinks; with none, the cell stays hidden.

#include <cstdint>

#include "game/data/GameRun.h"

namespace game {

class IOrderBarLinks {
public:
    virtual ~IOrderBarLinks() = default;
    // Some open floor has a decoration on sale that is not bought and costs at most the
    // player's gold.
    virtual bool IsPurchasableAnything() = 0;
    // The shop's limited goods: whether they offer the item, and whether that offer is still
    // for sale. None when they do not offer it.
    enum class ShopOffer { None, ForSale, Bought };
    virtual ShopOffer FindShopOffer(int32_t /*group*/, int32_t /*value*/) {
        return ShopOffer::None;
    }

    // The run's, or nullptr.
    static IOrderBarLinks* Current() { return GameRun::FindCurrent<IOrderBarLinks>(); }
};

} // namespace game
