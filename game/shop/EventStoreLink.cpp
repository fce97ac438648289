/*
 * Routes bought items between the main game and the season events, and passes the event screens'
 * shop calls on to the purchase classes. The constructor wraps the standard reward routine in a
 * new item provider: rows that IsStockItem accepts go to AddToStock, and the rest go to the
 * routine as before.
 */
#include "game/shop/EventStoreLink.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/data/ContentsType.h"
#include "game/data/GameResLoader.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/SeasonEvents.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"

namespace game {

namespace {

// The theme test is a range check, so the season themes must stay contiguous in ContentsType
// between these two.
constexpr int32_t kFirstTheme = static_cast<int32_t>(ContentsType::Valentine);
constexpr int32_t kLastTheme = static_cast<int32_t>(ContentsType::AprilFools);

} // namespace

EventStoreLink::EventStoreLink() {
    auto routine = IAPController::RewardRoutine();
    IAPController::ItemProvider provider;
    // Both closures hold copies of the standard routines and nothing of this object. A stock row
    // is refused only for a negative quantity.
    provider.canProvide = [can = routine.canProvide](const IAP_Data::ProvideItem& item) {
        return IsStockItem(item) ? item.qty >= 0 : can(item);
    };
    provider.provide = [give = routine.provide](const IAP_Data::ProvideItem& item) {
        if (IsStockItem(item)) {
            AddToStock(item);
        } else {
            give(item);
        }
    };
    IAPController::Instance().SetItemProvider(std::move(provider));
}

bool EventStoreLink::IsStockItem(const IAP_Data::ProvideItem& item) {
    if (item.type != ItemType::BoardItem) {
        return false;
    }
    // A missing value is parsed as an empty string; a row whose identity does not parse is left to
    // the standard routine.
    auto id = GameResLoader::ParseIdentity(item.value.value_or(""));
    return id && id->first >= kFirstTheme && id->first <= kLastTheme;
}

void EventStoreLink::AddToStock(const IAP_Data::ProvideItem& item) {
    auto id = GameResLoader::ParseIdentity(item.value.value_or(""));
    if (!id) {
        return;
    }
    // The running season takes the item only when its display shows the same theme; with no
    // season, no display or another theme, the saved stock is used.
    auto* season = SeasonEvents::Current();
    if (auto* display = season ? season->Display() : nullptr;
        display && display->ContentsGroup() == id->first) {
        display->SetEventItem(id->first, id->second, item.qty);
        return;
    }
    // A purchase delivered before the season has started in this run (or of another theme):
    // the theme's saved stock takes it, and the season loads it from there.
    EventBoardItemDisplay saved(id->first);
    saved.InitializeDisplay();
    saved.SetEventItem(id->first, id->second, item.qty);
    engine::Log::Info("EventStoreLink", "{} x{} went into the saved stock of its theme",
                      item.value.value_or(""), item.qty);
}

// The local shared_ptr ends with this call, so a purchase that continues after Execute must keep
// its command alive itself.
void EventStoreLink::Buy(const std::string& sku, Done done) {
    auto command = std::make_shared<CommandPurchaseIAP>(sku, std::move(done));
    command->Execute(100);
}

std::string EventStoreLink::PriceText(const std::string& sku) {
    return InAppPurchase::GetInstance().GetLocalizePrice(sku);
}

const IAP_Data* EventStoreLink::Product(const std::string& sku) {
    return IAPController::Instance().GetIAP(sku);
}

int32_t EventStoreLink::PurchaseCount(const std::string& sku) {
    return IAPController::Instance().GetPurchaseCount(sku);
}

void EventStoreLink::ResetPurchaseCount(const std::string& sku) {
    IAPController::Instance().ResetPurchaseCount(sku);
}

} // namespace game
