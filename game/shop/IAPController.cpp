#include "game/shop/IAPController.h"

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/InAppPurchase.h"
#include "game/data/ExceptionLogger.h"

namespace game {

IAPController& IAPController::Instance() {
    return GameRun::Current().Get<IAPController>();
}

engine::Task<> IAPController::Init() {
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
    auto& store = InAppPurchase::GetInstance();
    if (!store.onUnclaimedPurchase) {
        store.onUnclaimedPurchase = [](const engine::StorePurchase& purchase) {
            return CommandPurchaseIAP::GrantUnclaimed(purchase.productId,
                                                      InAppPurchase::LocalTimeOf(purchase));
        };
    }
    store.InitializePurchasing(std::move(products));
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
    const auto& counts = UserAPI::GetPurchase().PurchaseCount;
    auto it = counts.find(sku);
    return it == counts.end() ? 0 : it->second;
}

void IAPController::ResetPurchaseCount(const std::string& sku) {
    auto& counts = UserAPI::GetPurchase().PurchaseCount;
    if (auto it = counts.find(sku); it != counts.end()) {
        it->second = 0;
    }
}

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

void IAPController::SetItemProvider(std::function<void(const IAP_Data::ProvideItem&)> provider) {
    provider_ = std::move(provider);
}

void IAPController::Provide(const IAP_Data::ProvideItem& item) {
    if (provider_) {
        provider_(item);
        return;
    }
    auto& wallet = UserAPI::GetAssetData();
    switch (item.type) {
    case ItemType::Gold:
        wallet.Gold += item.qty;
        return;
    case ItemType::Dia:
        wallet.Dia += item.qty;
        return;
    case ItemType::Star:
        wallet.Star += item.qty;
        return;
    case ItemType::Energy:
        wallet.Energy += item.qty;
        return;
    default:
        break;
    }
    engine::Log::Error("IAPController", "no reward routine to grant {} x{} ({})",
                       engine::EnumToString(item.type), item.qty, item.value.value_or(""));
    ExceptionLogger::LogFailure("NotGranted",
                                fmt::format("{} x{} {}", engine::EnumToString(item.type), item.qty,
                                            item.value.value_or("")));
}

} // namespace game
