#pragma once
// What the app store's billing deals in: product definitions, the products it knows with their
// localised texts, purchases and the reasons a start or a purchase fails.

#include <chrono>
#include <optional>
#include <string>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

// A product the game registers with the store.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// The store's localised texts of a product.
struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

// A product as the store knows it.
struct StoreProduct {
    ProductDefinition definition;
    bool availableToPurchase = false;
    ProductMetadata metadata;
};

// A purchase the store delivers. A deferred one has not been paid yet (the payment is still
// outstanding) and is delivered again once it is.
struct StorePurchase {
    std::string productId;
    ProductType type = ProductType::Consumable;
    std::string transactionId;
    bool deferred = false;
    std::optional<std::chrono::system_clock::time_point> purchaseTime;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the game answers for a delivered purchase: Complete finishes it at the store, Pending
// leaves it unconfirmed (delivered again at the next start) until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);
const char* ToString(ProductType type);

} // namespace engine
