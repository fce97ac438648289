#pragma once
// The app store's in-app billing as the game reaches it: start it with the catalogue, look up
// products and their localised texts, buy, and confirm purchases left pending.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IStoreListener.h"
#include "engine/platform/StoreTypes.h"

namespace engine {

class IStore {
public:
    virtual ~IStore() = default;

    // Starting: the listener hears OnInitialized or OnInitializeFailed later, then receives the
    // purchases left unconfirmed by an earlier run. The store keeps only a weak hold on it.
    virtual void Initialize(std::vector<ProductDefinition> products,
                            std::weak_ptr<IStoreListener> listener) = 0;
    virtual bool IsInitialized() const = 0;

    // The products the store knows (registered and priced), in registration order.
    virtual std::vector<StoreProduct> Products() const = 0;
    virtual std::optional<StoreProduct> FindProduct(const std::string& id) const = 0;

    // Buying: answered later through ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase the game answered Pending for; it is not delivered again.
    virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
};

} // namespace engine
