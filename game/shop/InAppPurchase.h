#pragma once
// The game's only contact with the app store's billing: it starts the store with the catalogue,
// answers price and product questions, starts purchases and hears every answer of the store.
// A completed purchase goes to the one waiting result handler; a points-programme purchase (id
// ending "_gp") is parked on a stack until it is delivered. Main thread only; one per engine.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/platform/IStore.h"
#include "engine/platform/IStoreListener.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "game/data/PlatformServices.h"
#include "game/shop/InAppProduct.h"

namespace game {

class InAppPurchase : public engine::IStoreListener {
public:
    // ok, transaction id, product id, purchase time (local)
    using PurchaseResult =
        std::function<void(bool, const std::string&, const std::string&, engine::DateTime)>;
    // The environment name given to the platform's game services.
    static constexpr const char* Environment = "production";
    // A store that never answers its start lets start-up go on after this many real seconds.
    static constexpr double kStartTimeoutSeconds = 10;

    explicit InAppPurchase(PlatformServices& services);
    ~InAppPurchase() override;
    static InAppPurchase& GetInstance();

    // Starting the store: runs on its own; ready or failed, start-up hears it through
    // IAPController::Initialize, once.
    void InitializePurchasing(std::vector<InAppProduct> products);
    engine::Task<> GamingService(std::vector<InAppProduct> products);
    bool IsInitialized() const { return store_ != nullptr; }
    // The store once it reported ready; null before and after a failed start.
    engine::IStore* Store() const { return store_; }

    // Buying: the answer reaches onPurchaseResult, which is cleared after every answer.
    void Purchase(const std::string& productId);
    PurchaseResult onPurchaseResult;
    engine::Event<std::string> OnPurchaseSuccess{"OnPurchaseSuccess"};
    // Points-programme purchases waiting to be delivered, last in on top (the back).
    const std::vector<engine::StorePurchase>& PurchaseStack() const { return purchaseStack_; }
    // Finishes a purchase left pending at the store and drops it from the waiting lists.
    void ConfirmPendingPurchase(const engine::StorePurchase& purchase);

    // A paid purchase that no purchase command waits for (one left over from an earlier run, or
    // answered after its command gave up) goes to this handler, which grants it.
    std::function<void(const engine::StorePurchase&)> onUnclaimedPurchase;
    // Paid purchases that are not granted yet; the store delivers them again at the next start.
    const std::vector<engine::StorePurchase>& UnclaimedPurchases() const { return unclaimed_; }
    // Tries them again (the end of start-up does, once the wallet and the board are up).
    void RetryUnclaimed();

    // Granting is recorded per transaction, in the save record. The store hears that a purchase
    // is done only once its grant is on disk: until a save succeeds after the grant, the
    // purchase stays pending at the store, and a purchase delivered again is not granted again.
    // The grant key is the transaction id (the product and time for a store without ids).
    static std::string GrantKey(const engine::StorePurchase& purchase);
    void RecordGrant(const std::string& key);
    bool IsGranted(const std::string& key) const;
    bool IsGrantSaved(const std::string& key) const;
    // Granted purchases the store still waits to hear about until the next successful save.
    const std::vector<engine::StorePurchase>& AwaitingSave() const { return awaitingSave_; }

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
    void ReportSale(const engine::StorePurchase& purchase);
    void Deliver(bool ok, const std::string& transactionId, const std::string& productId,
                 engine::DateTime time);
    // Complete when the purchase's grant is on disk; otherwise pending until the next save.
    engine::PurchaseProcessingResult Settle(const engine::StorePurchase& purchase);
    void KeepUnclaimed(const engine::StorePurchase& purchase);
    void OnRecordSaved();

    PlatformServices& services_;
    engine::IStore* store_ = nullptr;
    bool starting_ = false;
    bool startAnswered_ = false;
    std::vector<engine::StorePurchase> purchaseStack_;
    std::vector<engine::StorePurchase> unclaimed_;
    std::vector<engine::StorePurchase> awaitingSave_;
    // Grants of this run by key, with the count of saves that had succeeded before each one.
    std::map<std::string, uint64_t> grantedAtSave_;
    engine::Subscription recordSaved_;
    engine::Subscription startUpDone_;
    // The store holds the listener weakly; this shares the module's lifetime with it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::Task<> start_;
    engine::Task<> watch_;
};

} // namespace game
