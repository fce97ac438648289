#pragma once
// The sandbox app store: it knows the registered products that its price list prices, answers
// on later frames as set in services.json, and keeps purchases that were paid but not confirmed
// in store.json in the data directory, so the next start delivers them again.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/IStore.h"
#include "engine/platform/PriceList.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalStore : public IStore {
public:
    struct Options {
        std::filesystem::path ledgerFile; // empty: kept in memory only
        PriceList prices;
        std::string region = "US";
        std::string language = "en";
    };
    LocalStore(Options options, StoreSettings settings,
               std::shared_ptr<IPlatformPresenter> presenter);

    void Initialize(std::vector<ProductDefinition> products,
                    std::weak_ptr<IStoreListener> listener) override;
    bool IsInitialized() const override { return initialized_; }
    std::vector<StoreProduct> Products() const override { return products_; }
    std::optional<StoreProduct> FindProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const StorePurchase& purchase) override;

    // Behaviour for what follows; tests switch it between calls.
    void SetSettings(StoreSettings settings) { settings_ = settings; }
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    // Purchases paid but not yet confirmed, as the store keeps them between runs.
    std::vector<StorePurchase> Unconfirmed() const;

private:
    void Start();
    void Answer(const std::string& productId, StoreSettings::Buy outcome);
    void Deliver(StorePurchase purchase);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void LoadLedger();
    void AddStartPurchases();
    bool SaveLedger() const;

    Options options_;
    StoreSettings settings_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    std::weak_ptr<IStoreListener> listener_;
    std::vector<ProductDefinition> definitions_;
    std::vector<StoreProduct> products_;
    std::vector<StorePurchase> ledger_;
    // The products of settings' deliverAtStart already delivered in this data folder.
    std::vector<std::string> deliveredAtStart_;
    uint64_t nextTransaction_ = 1;
    bool starting_ = false;
    bool initialized_ = false;
    bool purchasing_ = false;
    ServiceQueue queue_{"LocalStore"};
};

} // namespace engine
