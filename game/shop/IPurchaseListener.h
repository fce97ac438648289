#pragma once
// What the store wrapper tells about purchases, to the one listener it is made with: the store's
// start is answered, a paid purchase arrives, a purchase fails. The wrapper asks nothing back
// but whether the store may finish a paid purchase.

#include <string>

#include "engine/platform/StoreTypes.h"

namespace game {

class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;
    // The store answered its start: ready, failed, or silent past its time-out. Once.
    virtual void OnStoreStarted() = 0;
    // A paid purchase (not a points-programme one, not a deferred payment): Complete lets the
    // store finish it, Pending keeps it with the store, which delivers it again.
    virtual engine::PurchaseProcessingResult
    OnPurchasePaid(const engine::StorePurchase& purchase) = 0;
    // A purchase that could not start or that the store refused; the id is empty when the store
    // did not know the product or was not ready.
    virtual void OnPurchaseFailed(const std::string& productId) = 0;
};

} // namespace game
