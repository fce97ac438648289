#pragma once
// The shop's answer to the wallet when the player is short of diamonds or another resource:
// the one-time free-diamond gift, the last-chance sale and the not-enough-resource popup. Only one
// of these screens shows at a time; a second refusal while one is up opens nothing more.

#include "engine/core/Object.h"
#include "game/data/WalletLinks.h"

namespace game {

class SaleWindowOffer;
class UIFreeDiaGift;
class UILowResource;

class ShopOffers : public IWalletOffers {
public:
    engine::Ref<UIFreeDiaGift> freeDiaGift;
    engine::Ref<UILowResource> lowResource;
    engine::Ref<SaleWindowOffer> onlyOneChance;

    void OpenFreeDiaGift() override;
    // Starts the last-chance sale and opens it when it may open now.
    bool OfferOnlyOneChance() override;
    void OpenLowResource(ItemType type) override;
    // Whether one of the screens is open or waiting to open.
    bool IsShowing() const;
};

} // namespace game
