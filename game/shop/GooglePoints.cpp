/*
 * Hands out purchases that wait in the store's stack, once the player has been told of them.
 * GooglePlayPointProcess first confirms those already granted, then gathers the rest by product
 * and opens a message; confirming it shows the receiver with the same map. Receive is the paying
 * step: it grants, records, saves and settles each product. Until then a purchase simply stays in
 * the stack, so an announcement that could not open loses nothing.
 */
#include "game/shop/GooglePoints.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/PurchaseDesk.h"
#include "game/shop/UIGoogleReceiver.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
constexpr const char* kLog = "GooglePoints";
} // namespace

// Gives the string-table key for the kind's name; kinds other than these four give an empty key.
const char* GooglePoints::KindName(ItemType type) {
    switch (type) {
    case ItemType::Gold:
        return "item_group_501";
    case ItemType::Dia:
        return "item_group_601";
    case ItemType::Star:
        return "item_group_300";
    case ItemType::Energy:
        return "item_group_401";
    default:
        return "";
    }
}

void GooglePoints::GooglePlayPointProcess() {
    // A purchase delivered again after its grant was saved is only confirmed.
    auto& store = InAppPurchase::GetInstance();
    auto& desk = PurchaseDesk::Instance();
    // A copy of the stack, so confirming purchases inside the loop cannot disturb the iteration.
    const auto waiting = store.PurchaseStack();
    for (const auto& purchase : waiting) {
        if (desk.IsGranted(InAppPurchase::GrantKey(purchase)) &&
            desk.Settle(purchase) == engine::PurchaseProcessingResult::Complete) {
            store.ConfirmPendingPurchase(purchase);
        }
    }
    // A purchase that is granted but not yet settled can still be in this map; Receive then skips
    // the payment and only settles it.
    auto map = ProcessPurchaseStack();
    if (!map.empty()) {
        OpenPointReceivePopup(map);
    }
}

// Keeps one entry per product in stack order: purchases A, B, A give A, B. The row is copied, so
// the map does not depend on the catalogue afterwards.
GooglePoints::PendingMap GooglePoints::ProcessPurchaseStack() {
    PendingMap map;
    for (const auto& purchase : InAppPurchase::GetInstance().PurchaseStack()) {
        const auto* row = IAPController::Instance().GetIAP(purchase.productId);
        if (row == nullptr) {
            engine::Log::Warn(kLog, "{} is not in the catalogue; it stays pending",
                              purchase.productId);
            continue;
        }
        if (std::none_of(map.begin(), map.end(),
                         [&](const auto& entry) { return entry.first == purchase.productId; })) {
            map.emplace_back(purchase.productId, *row);
        }
    }
    return map;
}

void GooglePoints::OpenPointReceivePopup(const PendingMap& map) {
    try {
        auto* views = UIViews::Instance();
        auto* receiver = views ? views->Get<UIGoogleReceiver>("googlePointReceiver") : nullptr;
        // Gives up quietly when a window is missing or either one is already open, so an open
        // message is not overwritten; the purchases remain in the stack.
        if (views == nullptr || !views->messagePopup || receiver == nullptr ||
            views->messagePopup->isOpen() || receiver->isOpen()) {
            return;
        }
        auto& strings = StringTables::Current();
        std::string list;
        for (const auto& [sku, row] : map) {
            for (const auto& item : row.provideItems) {
                // Two rows of 100 and 5 become one text of the form "name 100, name 5".
                if (!list.empty()) {
                    list += ", ";
                }
                list += fmt::format("{} {}", strings.Get(KindName(item.type)), item.qty);
            }
        }
        engine::Ref<UIGoogleReceiver> target(receiver);
        auto& popup = *views->messagePopup;
        // The closure owns a copy of the map, since the caller's map is gone by the time the
        // player confirms.
        popup.SetConfirmAction([target, map] {
            if (target) {
                target->Show(map);
            }
        });
        popup.SetMessage(strings.Get("get_google_points", {list})).SetOneButton();
        popup.Open();
    } catch (const std::exception& ex) {
        engine::Log::Error(kLog, "the points purchases could not be announced: {}", ex.what());
    }
}

void GooglePoints::Receive(const PendingMap& map) {
    auto& store = InAppPurchase::GetInstance();
    auto& desk = PurchaseDesk::Instance();
    for (const auto& [sku, row] : map) {
        const auto& stack = store.PurchaseStack();
        // Searches from the back, so the latest purchase of the product is taken; a product no
        // longer in the stack is skipped.
        auto it = std::find_if(stack.rbegin(), stack.rend(),
                               [&](const auto& p) { return p.productId == sku; });
        if (it == stack.rend()) {
            continue;
        }
        // Copied out of the stack, because confirming or dropping the purchase below may remove
        // the element the iterator points to.
        const engine::StorePurchase purchase = *it;
        const auto key = InAppPurchase::GrantKey(purchase);
        if (!desk.IsGranted(key)) {
            // Paid as kinds and quantities only.
            GameItemProvider::ProvideRows(row.provideItems, [](const auto& item) {
                return GameItemProvider::Reward{item.type, item.qty, {}};
            });
            // The grant is recorded before the save, so the items and the record that they were
            // given are written together. If the save fails, the key still stops a second payment
            // in this run.
            desk.RecordGrant(key);
            if (!UserAPI::SaveAllData(false)) {
                engine::Log::Error(kLog, "the grant of {} is not saved yet", sku);
            }
        }
        // Confirmed at once when the grant is on disk, else after the next save; either way it
        // leaves the waiting stack, and a delivery of it again is confirmed without a grant.
        if (desk.Settle(purchase) == engine::PurchaseProcessingResult::Complete) {
            store.ConfirmPendingPurchase(purchase);
        } else {
            store.DropFromStack(purchase);
        }
    }
}

} // namespace game
