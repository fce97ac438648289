/*
 * Keeps the product catalogue, the purchase counts and the routine that grants bought items. Init
 * fills the catalogue, then gives the ids to InAppPurchase, which starts the store. Counts live in
 * the save record and not here, so the methods for them read and write UserAPI directly. Granting
 * has two steps: CanProvide tests a whole product, then Provide hands out one item at a time, both
 * through the same replaceable pair of functions.
 */
#include "game/shop/IAPController.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/InAppPurchase.h"

namespace game {

IAPController::IAPController(engine::Engine&) : provider_(RewardRoutine()) {}

// The two lambdas capture nothing and look up their controllers when called, so the pair can be
// made before those exist.
IAPController::ItemProvider IAPController::RewardRoutine() {
    auto canProvide = [](const IAP_Data::ProvideItem& item) {
        switch (item.type) {
        case ItemType::Gold:
        case ItemType::Energy:
        case ItemType::Dia:
        case ItemType::Star:
        case ItemType::Exp:
            return item.qty >= 0 && UserController::Instance() != nullptr;
        case ItemType::BoostEnergy:
        case ItemType::UnlimitedEnergy:
            return item.qty >= 0;
        // A board item needs a place to go, the event box, and a value that parses as an item
        // identity, such as "1003_3".
        case ItemType::BoardItem: {
            auto* links = WalletLinks::TryGet();
            return item.qty >= 0 && links != nullptr && links->eventBox() != nullptr &&
                   GameResLoader::ParseIdentity(item.value.value_or("")).has_value();
        }
        // A kind not listed above is refused, and with it the whole product, so a new reward kind
        // has to be added here before a row may use it.
        default:
            return false;
        }
    };
    auto provide = [](const IAP_Data::ProvideItem& item) {
        GameItemProvider::Params params;
        params.ItemValue = item.value.value_or("");
        // A refusal at this point is only logged and the caller does not hear of it, which is why
        // canProvide is asked beforehand.
        if (!GameItemProvider::Provide(item.type, item.qty, params)) {
            engine::Log::Error("IAPController", "the reward routine refused {} x{} {}",
                               engine::EnumToString(item.type), item.qty, item.value.value_or(""));
        }
    };
    return {canProvide, provide};
}

IAPController& IAPController::Instance() {
    return GameRun::Current().Get<IAPController>();
}

engine::Task<> IAPController::Init() {
    // A repeated Init keeps the existing rows, so pointers given out by GetIAP stay valid.
    if (_iapData.empty()) {
        _iapData = IAPCatalogue::Build();
    }
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    std::vector<InAppProduct> products;
    products.reserve(_iapData.size());
    for (const auto& row : _iapData) {
        products.push_back({row.sku, 0});
    }
    auto secondFrame = engine::Tasks::NextFrame();
    co_await secondFrame;
    InAppPurchase::GetInstance().InitializePurchasing(std::move(products));
}

const IAP_Data* IAPController::GetIAP(const std::string& sku) const {
    for (const auto& row : _iapData) {
        if (row.sku == sku) {
            return &row;
        }
    }
    return nullptr;
}

int32_t IAPController::GetPurchaseCount(const std::string& sku) const {
    return UserAPI::GetPurchase().PurchaseCountOf(sku);
}

// Sets the count to zero but leaves the entry. OnPurchaseSuccess then still finds the id and does
// not treat the next purchase as a first one. An id never bought is left without an entry.
void IAPController::ResetPurchaseCount(const std::string& sku) {
    auto& counts = UserAPI::GetPurchase().PurchaseCount;
    if (auto it = counts.find(sku); it != counts.end()) {
        it->second = 0;
    }
}

// A known id is only counted up. The event, the luxury test and the cloud save request run just
// when an id gets its first entry.
void IAPController::OnPurchaseSuccess(const std::string& sku) {
    auto& counts = UserAPI::GetPurchase().PurchaseCount;
    if (auto it = counts.find(sku); it != counts.end()) {
        ++it->second;
        return;
    }
    counts[sku] = 1;
    int64_t sum = 0;
    for (const auto& [id, count] : counts) {
        sum += count;
    }
    GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
    // The sum covers all products and includes this purchase. Three purchases of one product and
    // then a first of another give 3 + 1 = 4, which passes the limit of 3; a fourth of the same
    // product returns earlier.
    if (sum > kLuxuryPurchaseSum && luxuryCanPurchase_ && openLuxury_ && luxuryCanPurchase_()) {
        openLuxury_();
    }
    // The cloud copy answers through its own log lines ("Save Success" / "Save Fail").
    UserAPI::CloudSaveRequested().Raise();
}

void IAPController::SetLuxuryOffer(std::function<bool()> canPurchase, std::function<void()> open) {
    luxuryCanPurchase_ = std::move(canPurchase);
    openLuxury_ = std::move(open);
}

void IAPController::SetItemProvider(ItemProvider provider) {
    provider_ = std::move(provider);
}

bool IAPController::CanProvide(const IAP_Data& product) const {
    bool all = true;
    // The loop goes on after a refusal so that one pass logs each item that cannot be granted.
    for (const auto& item : product.provideItems) {
        if (provider_.canProvide && provider_.provide && provider_.canProvide(item)) {
            continue;
        }
        engine::Log::Error("IAPController", "{}: no reward routine grants {} x{} {}", product.sku,
                           engine::EnumToString(item.type), item.qty, item.value.value_or(""));
        all = false;
    }
    return all;
}

// Throws when no routine is set, a state CanProvide already refuses for a product with items.
void IAPController::Provide(const IAP_Data::ProvideItem& item) {
    if (!provider_.provide) {
        throw std::logic_error(fmt::format("no reward routine to grant {} x{}",
                                           engine::EnumToString(item.type), item.qty));
    }
    provider_.provide(item);
}

} // namespace game
