#pragma once
// The store wrapper's one listener, and the ledger of grants. A paid purchase goes to the buyer
// that waits for it (the purchase command), or, when none waits, to the command's grant for a
// purchase nobody waits for; whoever grants it records the grant here and settles it here.
// The store hears that a purchase is done only once its grant is on disk: until a save succeeds
// after the grant it stays pending at the store, and a purchase delivered again is not granted
// again. Main thread only; one per run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/platform/StoreTypes.h"
#include "game/shop/IPurchaseListener.h"

namespace game {

class PurchaseDesk : public IPurchaseListener {
public:
    // Whoever waits for the answer of one purchase.
    class Buyer {
    public:
        virtual ~Buyer() = default;
        // Paid: grant it (RecordGrant) and answer with Settle.
        virtual engine::PurchaseProcessingResult OnPaid(const engine::StorePurchase& purchase) = 0;
        virtual void OnFailed(const std::string& productId) = 0;
    };

    PurchaseDesk();
    ~PurchaseDesk() override;
    static PurchaseDesk& Instance();

    // The store answers one purchase at a time: a newer buyer takes the place of an older one,
    // and the desk keeps the waiting buyer alive until the store answers.
    void Wait(std::shared_ptr<Buyer> buyer);
    void StopWaiting(const Buyer* buyer);
    bool IsWaiting() const { return waiting_ != nullptr; }
    // Raised for every paid purchase that was not granted before, before it is granted.
    engine::Event<std::string> OnPurchaseSuccess{"OnPurchaseSuccess"};

    // The ledger: granting is recorded per transaction in the save record. The key is the
    // transaction id (the product and time for a store without ids).
    void RecordGrant(const std::string& key);
    bool IsGranted(const std::string& key) const;
    bool IsGrantSaved(const std::string& key) const;
    // Complete when the purchase's grant is on disk; pending until the next save when it is only
    // in memory; pending and kept for a later grant when it is not granted.
    engine::PurchaseProcessingResult Settle(const engine::StorePurchase& purchase);
    // Paid purchases not granted yet; the store delivers them again at the next start.
    const std::vector<engine::StorePurchase>& UnclaimedPurchases() const { return unclaimed_; }
    // Granted purchases the store still waits to hear about until the next successful save.
    const std::vector<engine::StorePurchase>& AwaitingSave() const { return awaitingSave_; }
    // Tries the unclaimed ones again (the end of start-up does, once the wallet and the board are
    // up).
    void RetryUnclaimed();

    // The store wrapper's answers.
    void OnStoreStarted() override;
    engine::PurchaseProcessingResult OnPurchasePaid(const engine::StorePurchase& purchase) override;
    void OnPurchaseFailed(const std::string& productId) override;

private:
    void Confirm(const engine::StorePurchase& purchase);
    void OnRecordSaved();

    std::shared_ptr<Buyer> waiting_;
    std::vector<engine::StorePurchase> unclaimed_;
    std::vector<engine::StorePurchase> awaitingSave_;
    // Grants of this run by key, with the count of saves that had succeeded before each one.
    std::map<std::string, uint64_t> grantedAtSave_;
    engine::Subscription recordSaved_;
    engine::Subscription startUpDone_;
};

} // namespace game
