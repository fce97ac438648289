/*
 * Receives paid purchases from the store and makes sure the store is told "complete" only once the
 * grant is in the saved record. A payment goes to the waiting buyer, or to the unclaimed grant if
 * nobody waits; the granting code has to call RecordGrant before Settle, which then answers
 * Complete or Pending. Pending purchases are kept in unclaimed_ when not granted and in
 * awaitingSave_ when granted but not saved. The end of start-up retries the first list, each save
 * goes through the second, and both finish through Confirm.
 */
#include "game/shop/PurchaseDesk.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "InAppPurchase";

bool SamePurchase(const engine::StorePurchase& a, const engine::StorePurchase& b) {
    return a.transactionId == b.transactionId && a.productId == b.productId;
}

// Settle can meet the same pending purchase repeatedly; a second entry would make it be retried or
// confirmed twice.
void AddOnce(std::vector<engine::StorePurchase>& list, const engine::StorePurchase& purchase) {
    if (std::none_of(list.begin(), list.end(),
                     [&](const auto& p) { return SamePurchase(p, purchase); })) {
        list.push_back(purchase);
    }
}
} // namespace

PurchaseDesk::PurchaseDesk()
    : recordSaved_(UserAPI::InGameData().Saved().Subscribe([this] { OnRecordSaved(); })),
      startUpDone_(GameEvents::OnCompleteInitGame().Subscribe([this] { RetryUnclaimed(); })) {}

PurchaseDesk::~PurchaseDesk() = default;

PurchaseDesk& PurchaseDesk::Instance() {
    return GameRun::Current().Get<PurchaseDesk>();
}

void PurchaseDesk::Wait(std::shared_ptr<Buyer> buyer) {
    // There is one slot: a new buyer replaces the previous one, which then hears of neither
    // success nor failure.
    waiting_ = std::move(buyer);
}

void PurchaseDesk::StopWaiting(const Buyer* buyer) {
    // The identity check keeps a buyer that gives up late from removing a newer one.
    if (waiting_.get() == buyer) {
        waiting_ = nullptr;
    }
}

void PurchaseDesk::OnStoreStarted() {
    auto& initialize = IAPController::Instance().Initialize;
    if (initialize.handlerCount() > 0) {
        initialize.Raise();
    }
}

engine::PurchaseProcessingResult
PurchaseDesk::OnPurchasePaid(const engine::StorePurchase& purchase) {
    const std::string key = InAppPurchase::GrantKey(purchase);
    if (IsGranted(key)) {
        // Delivered again: the game stopped after the grant, before the store heard of it.
        Log::Info(kLog, "IAP - {} ({}) was granted before; not granted again", purchase.productId,
                  key);
        return Settle(purchase);
    }
    // Raised before anything is granted, so listeners can't count on the rewards being there yet.
    // A purchase that was granted before doesn't reach this point.
    OnPurchaseSuccess.Raise(purchase.productId);
    // The slot is emptied before the call, so a buyer that registers during OnPaid stays
    // registered.
    if (auto buyer = std::exchange(waiting_, nullptr)) {
        return buyer->OnPaid(purchase);
    }
    return CommandPurchaseIAP::GrantUnclaimed(purchase);
}

void PurchaseDesk::OnPurchaseFailed(const std::string& productId) {
    if (auto buyer = std::exchange(waiting_, nullptr)) {
        buyer->OnFailed(productId);
    }
}

void PurchaseDesk::RecordGrant(const std::string& key) {
    auto& granted = UserAPI::GetPurchase().GrantedTransactions;
    if (std::find(granted.begin(), granted.end(), key) == granted.end()) {
        granted.push_back(key);
    }
    // Keeps the save count at the time of the grant. If it is 7 here, IsGrantSaved stays false at
    // 7 and turns true at 8, after a save that followed the grant.
    grantedAtSave_.insert_or_assign(key, UserAPI::InGameData().SavedCount());
}

bool PurchaseDesk::IsGranted(const std::string& key) const {
    const auto& granted = UserAPI::GetPurchase().GrantedTransactions;
    return std::find(granted.begin(), granted.end(), key) != granted.end();
}

bool PurchaseDesk::IsGrantSaved(const std::string& key) const {
    if (!IsGranted(key)) {
        return false;
    }
    auto it = grantedAtSave_.find(key);
    // A grant of an earlier run came with the record from disk.
    return it == grantedAtSave_.end() || UserAPI::InGameData().SavedCount() > it->second;
}

engine::PurchaseProcessingResult PurchaseDesk::Settle(const engine::StorePurchase& purchase) {
    const std::string key = InAppPurchase::GrantKey(purchase);
    if (!IsGranted(key)) {
        Log::Warn(kLog,
                  "IAP - {} ({}) was paid but not granted; it stays pending with the store for a "
                  "later grant",
                  purchase.productId, key);
        AddOnce(unclaimed_, purchase);
        return engine::PurchaseProcessingResult::Pending;
    }
    if (IsGrantSaved(key)) {
        return engine::PurchaseProcessingResult::Complete;
    }
    Log::Warn(kLog, "IAP - the grant of {} is not saved yet; the store is told after the next save",
              purchase.productId);
    AddOnce(awaitingSave_, purchase);
    return engine::PurchaseProcessingResult::Pending;
}

void PurchaseDesk::RetryUnclaimed() {
    // Works on a copy, because unclaimed_ changes inside the loop, here and in Confirm.
    auto waiting = unclaimed_;
    for (const auto& p : waiting) {
        std::erase_if(unclaimed_, [&](const auto& other) { return SamePurchase(other, p); });
        engine::PurchaseProcessingResult settled;
        if (IsGranted(InAppPurchase::GrantKey(p))) {
            // Granted meanwhile by another way in: still a sale to report.
            InAppPurchase::GetInstance().ReportSale(p);
            settled = Settle(p);
        } else {
            settled = CommandPurchaseIAP::GrantUnclaimed(p);
        }
        if (IsGranted(InAppPurchase::GrantKey(p))) {
            Log::Info(kLog, "IAP - waiting purchase {} granted", p.productId);
        }
        // No store callback is waiting for a return value here, so a Complete result has to be
        // passed on explicitly. A grant that isn't saved yet is left to OnRecordSaved.
        if (settled == engine::PurchaseProcessingResult::Complete) {
            Confirm(p);
        }
    }
}

void PurchaseDesk::OnRecordSaved() {
    // Saved purchases are collected first and confirmed afterwards: Confirm erases from
    // awaitingSave_ itself, which must not happen while erase_if is walking it.
    std::vector<engine::StorePurchase> saved;
    std::erase_if(awaitingSave_, [&](const engine::StorePurchase& p) {
        if (!IsGrantSaved(InAppPurchase::GrantKey(p))) {
            return false;
        }
        saved.push_back(p);
        return true;
    });
    for (const auto& p : saved) {
        Log::Info(kLog, "IAP - the grant of {} is saved; finishing it at the store", p.productId);
        Confirm(p);
    }
}

void PurchaseDesk::Confirm(const engine::StorePurchase& purchase) {
    // Leaves both lists before the store is told, so a later save or retry doesn't confirm the
    // same purchase again.
    std::erase_if(unclaimed_, [&](const auto& p) { return SamePurchase(p, purchase); });
    std::erase_if(awaitingSave_, [&](const auto& p) { return SamePurchase(p, purchase); });
    InAppPurchase::GetInstance().ConfirmPendingPurchase(purchase);
}

} // namespace game
