#include "game/shop/IAPController.h"

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/InAppPurchase.h"

namespace game {

IAPController& IAPController::Instance() {
    return engine::Engine::Current().Module<IAPController>();
}

engine::Task<> IAPController::Init() {
    if (_iapData.empty()) {
        _iapData = IAPCatalogue::Build();
    }
    co_await engine::Tasks::NextFrame();
    std::vector<InAppProduct> products;
    products.reserve(_iapData.size());
    for (const auto& row : _iapData) {
        products.push_back({row.sku, 0});
    }
    co_await engine::Tasks::NextFrame();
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

} // namespace game
