/*
 * Opens the screens for a player short of resources, each only while none of the three is open or
 * queued. An empty Ref makes its call open nothing.
 */
#include "game/shop/ShopOffers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/shop/SaleWindowOffer.h"
#include "game/shop/UIFreeDiaGift.h"
#include "game/shop/UILowResource.h"

namespace game {

namespace {
bool OpenOrQueued(const ViewController* view) {
    if (view == nullptr) {
        return false;
    }
    if (view->isOpen()) {
        return true;
    }
    // A queued view counts as showing, so a second request cannot add another screen while the
    // first waits its turn.
    const auto queue = ViewController::ViewOpenQueue();
    return std::find(queue.begin(), queue.end(), view) != queue.end();
}
} // namespace

bool ShopOffers::IsShowing() const {
    return OpenOrQueued(freeDiaGift.get()) || OpenOrQueued(lowResource.get()) ||
           OpenOrQueued(onlyOneChance.get());
}

bool ShopOffers::OfferOnlyOneChance() {
    if (!onlyOneChance) {
        return false;
    }
    // Runs before the IsShowing test, so a sale that is due starts even while another screen is
    // up.
    onlyOneChance->StartSaleDLC();
    if (IsShowing()) {
        // One screen at a time: the refusal is answered by the one already up.
        return true;
    }
    if (!onlyOneChance->CanOpen()) {
        return false;
    }
    onlyOneChance->OpenImmediate();
    return true;
}

void ShopOffers::OpenFreeDiaGift() {
    if (!freeDiaGift || IsShowing()) {
        return;
    }
    freeDiaGift->OpenImmediate();
}

void ShopOffers::OpenLowResource(ItemType type) {
    if (!lowResource || IsShowing()) {
        return;
    }
    lowResource->SetType(type).OpenImmediate();
}

} // namespace game
