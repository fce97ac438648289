#pragma once
// The game's side of the store: every answer of the store arrives here, on the main thread, on
// a later frame than the call that caused it.

#include <string>

#include "engine/platform/StoreTypes.h"

namespace engine {

class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    // The start of the store.
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    const std::string& message) = 0;

    // Purchases: a paid (or deferred) one, or a failure with the product it was for.
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

} // namespace engine
