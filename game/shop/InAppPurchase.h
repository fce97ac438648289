#pragma once
// The game's only contact with the app store's billing: it starts the store with the catalogue,
// answers price and product questions, starts purchases and hears every answer of the store,
// which it reports to the one listener it is made with (the purchase desk). A points-programme
// purchase (id ending "_gp") is parked on a stack until it is delivered. Main thread only; one
// per run.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/IStore.h"
#include "engine/platform/IStoreListener.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "game/data/PlatformServices.h"
#include "game/shop/IPurchaseListener.h"
#include "game/shop/InAppProduct.h"

namespace game {

class InAppPurchase : public engine::IStoreListener {
public:
    // The environment name given to the platform's game services.
    static constexpr const char* Environment = "production";
    // A store that never answers its start lets start-up go on after this many real seconds.
    static constexpr double kStartTimeoutSeconds = 10;

    InAppPurchase(PlatformServices& services, IPurchaseListener& listener);
    ~InAppPurchase() override;
    static InAppPurchase& GetInstance();

    // Starting the store: runs on its own; ready, failed or silent, the listener hears it once.
    void InitializePurchasing(std::vector<InAppProduct> products);
    engine::Task<> GamingService(std::vector<InAppProduct> products);
    bool IsInitialized() const { return store_ != nullptr; }
    // The store once it reported ready; null before and after a failed start.
    engine::IStore* Store() const { return store_; }

    // Buying: the answer reaches the listener.
    void Purchase(const std::string& productId);
    // Points-programme purchases waiting to be delivered, last in on top (the back).
    const std::vector<engine::StorePurchase>& PurchaseStack() const { return purchaseStack_; }
    // Finishes a purchase left pending at the store and drops it from the waiting lists.
    void ConfirmPendingPurchase(const engine::StorePurchase& purchase);
    // Takes a points-programme purchase off the stack without telling the store (its grant
    // waits for a save; the store is told then).
    void DropFromStack(const engine::StorePurchase& purchase);
    // The key a purchase's grant is recorded under: the transaction id (the product and time
    // for a store without ids).
    static std::string GrantKey(const engine::StorePurchase& purchase);
    // Tells the analytics of a sale.
    void ReportSale(const engine::StorePurchase& purchase);

    // Product questions; empty answers while the store is not ready or does not know the id.
    std::optional<engine::StoreProduct> GetProduct(const std::string& productId) const;
    engine::ProductMetadata GetProductMeta(const std::string& productId) const;
    std::string GetLocalizePrice(const std::string& productId) const;
    // When a purchase was paid, in local time: the store's stamp, or now when it has none.
    static engine::DateTime LocalTimeOf(const engine::StorePurchase& purchase);
    // Consumables have nothing to restore: a given callback hears true at once.
    void Restore(const std::function<void(bool)>& onResult);

    // The store's answers.
    void OnInitialized() override;
    void OnInitializeFailed(engine::InitializationFailureReason reason,
                            const std::string& message) override;
    engine::PurchaseProcessingResult
    ProcessPurchase(const engine::StorePurchase& purchase) override;
    void OnPurchaseFailed(const engine::StoreProduct& product,
                          engine::PurchaseFailureReason reason) override;
    // The same without the log line, for failures that come with a description.
    void OnPurchaseFailed(const engine::StoreProduct& product, const std::string& description);

private:
    void BuyProductID(const std::string& productId);
    void StartStore(const std::vector<InAppProduct>& products);
    engine::Task<> StartGameServices();
    engine::Task<> WatchStart();
    void AnswerStartUp();

    PlatformServices& services_;
    IPurchaseListener& listener_;
    engine::IStore* store_ = nullptr;
    bool starting_ = false;
    bool startAnswered_ = false;
    std::vector<engine::StorePurchase> purchaseStack_;
    // The store holds the listener weakly; this shares the module's lifetime with it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::Task<> start_;
    engine::Task<> watch_;
};

} // namespace game
