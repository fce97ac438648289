#pragma once
// The shop's answer to the wallet when the player is short of diamonds or another resource:
// the one-time free-diamond gift, and the not-enough-resource popup. Only one of these screens
// shows at a time; a second refusal while one is up opens nothing more.

#include "engine/core/Object.h"
#include "game/data/WalletLinks.h"

namespace game {

class UIFreeDiaGift;
class UILowResource;

class ShopOffers : public IWalletOffers {
public:
    engine::Ref<UIFreeDiaGift> freeDiaGift;
    engine::Ref<UILowResource> lowResource;

    void OpenFreeDiaGift() override;
    // The one-time sale belongs to the timed offers, which this shop does not sell yet.
    bool OfferOnlyOneChance() override { return false; }
    void OpenLowResource(ItemType type) override;
    // Whether one of the screens is open or waiting to open.
    bool IsShowing() const;
};

} // namespace game
