/*
 * Stands between the platform store and the game's one purchase listener. InitializePurchasing
 * runs a start task that registers the products, and a watch makes sure the listener hears about
 * the start even if the store stays silent. Later, Purchase asks the store to buy, and the result
 * comes back through ProcessPurchase or OnPurchaseFailed. Points purchases are parked in
 * purchaseStack_ until they are confirmed or dropped; other paid ones go to the listener, whose
 * answer goes back to the store. A null store_ means that the store is not ready, and the methods
 * that need it test for that.
 */
#include "game/shop/InAppPurchase.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "engine/time/DeviceClock.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameRun.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "InAppPurchase";

// The length test must come first: for a shorter id the subtraction would wrap around and compare
// would throw. "qz_dia_01_300_gp" matches, "qz_dia_01_300" does not.
bool IsPointsPurchase(const std::string& id) {
    constexpr std::string_view suffix = "_gp";
    return id.size() >= suffix.size() &&
           id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The transaction id can be empty, as GrantKey allows for, so the product id is compared too.
bool SamePurchase(const engine::StorePurchase& a, const engine::StorePurchase& b) {
    return a.transactionId == b.transactionId && a.productId == b.productId;
}
} // namespace

InAppPurchase::InAppPurchase(PlatformServices& services, IPurchaseListener& listener)
    : services_(services), listener_(listener) {}

InAppPurchase::~InAppPurchase() = default;

InAppPurchase& InAppPurchase::GetInstance() {
    return GameRun::Current().Get<InAppPurchase>();
}

void InAppPurchase::InitializePurchasing(std::vector<InAppProduct> products) {
    // A call during or after a successful start does nothing. After a failed start both conditions
    // are clear again, so another attempt can be made.
    if (store_ != nullptr || starting_) {
        return;
    }
    starting_ = true;
    start_ = GamingService(std::move(products));
    start_.Start();
}

// The list is taken by value so that the coroutine owns it across its suspensions; a reference
// could outlive the caller's vector.
engine::Task<> InAppPurchase::GamingService(std::vector<InAppProduct> products) {
    co_await engine::Tasks::SwitchToMainThread();
    bool servicesFailed = false;
    try {
        // The store does not depend on this step: an exception is logged and the start goes on.
        co_await StartGameServices();
    } catch (const std::exception& ex) {
        Log::Error(kLog, "IAP - game services did not start: {}", ex.what());
        servicesFailed = true;
    }
    if (servicesFailed) {
        Log::Info(kLog, "IAP - starting the store without the game services");
    }
    StartStore(products);
}

engine::Task<> InAppPurchase::StartGameServices() {
    // The desktop has no separate game-services core to start; its answer comes a frame later,
    // as a phone's would.
    co_await engine::Tasks::NextFrame();
    Log::Info(kLog, "IAP - game services started (environment {})", Environment);
}

void InAppPurchase::StartStore(const std::vector<InAppProduct>& products) {
    std::vector<engine::ProductDefinition> definitions;
    definitions.reserve(products.size());
    for (const auto& product : products) {
        definitions.push_back(
            {product.productId, static_cast<engine::ProductType>(product.productType)});
    }
    auto& store = services_.store();
    // This shared_ptr points at this object but shares ownership with alive_, so letting go of it
    // never deletes the wrapper.
    store.Initialize(std::move(definitions), std::shared_ptr<engine::IStoreListener>(alive_, this));
    // The watch starts after Initialize. If the store answers within that call, startAnswered_ is
    // already set and the watch ends without effect.
    watch_ = WatchStart();
    watch_.Start();
}

// Running out of time releases the waiting start-up but does not cancel the store. starting_ stays
// set, so no second start can begin while the first is still open.
engine::Task<> InAppPurchase::WatchStart() {
    auto answered = engine::Tasks::Delay(kStartTimeoutSeconds, engine::TimeKind::Real);
    co_await answered;
    if (!startAnswered_) {
        Log::Error(kLog,
                   "IAP - the store did not answer its start within {} s; going on without it",
                   kStartTimeoutSeconds);
        AnswerStartUp();
    }
}

// Success, failure and time-out all end here, and the flag lets only the first through. A store
// that answers after the time-out still becomes usable, but the listener is not told again. The
// flag is set before the call so that a nested answer is ignored.
void InAppPurchase::AnswerStartUp() {
    if (startAnswered_) {
        return;
    }
    startAnswered_ = true;
    listener_.OnStoreStarted();
}

void InAppPurchase::OnInitialized() {
    // Set before the listener is told, so that it can already ask for products and prices from
    // OnStoreStarted.
    store_ = &services_.store();
    starting_ = false;
    Log::Info(kLog, "IAP - OnInitialize Success");
    AnswerStartUp();
}

void InAppPurchase::OnInitializeFailed(engine::InitializationFailureReason reason,
                                       const std::string& message) {
    starting_ = false;
    Log::Error(kLog, "IAP - OnInitializeFailed: {}", message);
    Log::Debug(kLog, "store start failure reason: {}", engine::ToString(reason));
    AnswerStartUp();
}

void InAppPurchase::Purchase(const std::string& productId) {
    BuyProductID(productId);
}

// Passing the tests only hands the request to the store; its outcome arrives later by callback.
// Otherwise the listener gets a failure with an empty id, whichever test failed.
void InAppPurchase::BuyProductID(const std::string& productId) {
    if (store_ == nullptr) {
        Log::Info(kLog, "IAP - BuyProductID FAIL. Not initialized.");
    } else if (auto product = store_->FindProduct(productId);
               product && product->availableToPurchase) {
        Log::Info(kLog, "IAP - Purchasing product asychronously: {}", product->definition.id);
        store_->InitiatePurchase(productId);
        return;
    } else {
        Log::Info(kLog, "IAP - BuyProductID: FAIL. Not purchasing product, either is not found or "
                        "is not available for purchase");
    }
    listener_.OnPurchaseFailed("");
}

engine::PurchaseProcessingResult
InAppPurchase::ProcessPurchase(const engine::StorePurchase& purchase) {
    Log::Info(kLog, "IAP - ProcessPurchase : {} / {}", purchase.productId,
              engine::ToString(purchase.type));
    // Pending keeps the purchase open at the store while it waits on the stack. The listener is
    // not told about it, as points purchases are granted by a separate receiver.
    if (IsPointsPurchase(purchase.productId)) {
        purchaseStack_.push_back(purchase);
        return engine::PurchaseProcessingResult::Pending;
    }
    // A deferred payment is not settled yet, so nothing is granted or reported for it now.
    if (purchase.deferred) {
        return engine::PurchaseProcessingResult::Pending;
    }
    return listener_.OnPurchasePaid(purchase);
}

// Gives a purchase a text key that comes out the same when the same data is delivered again.
// Without a transaction id it joins product and purchase time: "qz_weekend" at 1000 ms after the
// epoch gives "qz_weekend@1000", and with no time known "qz_weekend@0".
std::string InAppPurchase::GrantKey(const engine::StorePurchase& purchase) {
    if (!purchase.transactionId.empty()) {
        return purchase.transactionId;
    }
    const auto ms = purchase.purchaseTime ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                                purchase.purchaseTime->time_since_epoch())
                                                .count()
                                          : 0;
    return fmt::format("{}@{}", purchase.productId, ms);
}

void InAppPurchase::OnPurchaseFailed(const engine::StoreProduct& product,
                                     engine::PurchaseFailureReason reason) {
    Log::Info(kLog, "IAP - OnPurchaseFailed: FAIL. Product: {}, PurchaseFailureReason: {}",
              product.definition.id, engine::ToString(reason));
    listener_.OnPurchaseFailed(product.definition.id);
}

void InAppPurchase::OnPurchaseFailed(const engine::StoreProduct& product, const std::string&) {
    listener_.OnPurchaseFailed(product.definition.id);
}

// Call this only after the grant is saved, since a confirmed purchase is finished for the store.
// The argument must not refer to an element of purchaseStack_: the entry is erased first and the
// purchase is read again afterwards.
void InAppPurchase::ConfirmPendingPurchase(const engine::StorePurchase& purchase) {
    auto drop = [&](std::vector<engine::StorePurchase>& list) {
        std::erase_if(list, [&](const auto& p) { return SamePurchase(p, purchase); });
    };
    // Every matching entry goes, because ProcessPurchase adds a delivery without looking for an
    // earlier one. This happens even without a store.
    drop(purchaseStack_);
    if (store_ == nullptr) {
        Log::Warn(kLog, "IAP - cannot confirm {} without a store; it is delivered again later",
                  purchase.productId);
        return;
    }
    store_->ConfirmPendingPurchase(purchase);
}

// Takes the purchase off the stack without confirming it, so at the store it stays pending.
void InAppPurchase::DropFromStack(const engine::StorePurchase& purchase) {
    std::erase_if(purchaseStack_, [&](const auto& p) { return SamePurchase(p, purchase); });
}

// Attribution gets the numeric price with its currency code, while the event gets the store's
// formatted price text. If the store does not know the product, both go out with default metadata.
void InAppPurchase::ReportSale(const engine::StorePurchase& purchase) {
    auto meta = GetProductMeta(purchase.productId);
    auto& device = services_.device();
    GameAnalytics::AttributionPurchase(purchase.productId, meta.localizedPrice,
                                       meta.isoCurrencyCode);
    GameAnalytics::LogEvent("in_app_purchase", {{"Platform", device.PlatformName()},
                                                {"Product", meta.localizedTitle},
                                                {"Price", meta.localizedPriceString}});
}

// Without a purchase time the device's present time stands in, so the result is then not fixed and
// differs from call to call.
engine::DateTime InAppPurchase::LocalTimeOf(const engine::StorePurchase& purchase) {
    if (!purchase.purchaseTime) {
        return engine::DeviceClock::Now();
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  purchase.purchaseTime->time_since_epoch())
                  .count();
    return engine::DateTime::FromUnixMilliseconds(ms).ToLocalTime();
}

// An empty result can mean that the store is not ready or that it does not know the id; callers
// cannot tell which.
std::optional<engine::StoreProduct> InAppPurchase::GetProduct(const std::string& productId) const {
    if (store_ == nullptr) {
        return std::nullopt;
    }
    return store_->FindProduct(productId);
}

// Falls back to default metadata, so price texts can be asked for before the store has started.
engine::ProductMetadata InAppPurchase::GetProductMeta(const std::string& productId) const {
    auto product = GetProduct(productId);
    return product ? product->metadata : engine::ProductMetadata{};
}

std::string InAppPurchase::GetLocalizePrice(const std::string& productId) const {
    return GetProductMeta(productId).localizedPriceString;
}

void InAppPurchase::Restore(const std::function<void(bool)>& onResult) {
    if (onResult) {
        onResult(true);
    }
}

} // namespace game
