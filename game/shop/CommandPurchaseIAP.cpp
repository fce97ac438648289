#include "game/shop/CommandPurchaseIAP.h"

#include <exception>
#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/data/ExceptionLogger.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "CommandPurchaseIAP";

std::string NewSenderId() {
    auto& random = engine::Engine::Current().random();
    return fmt::format("{:016x}{:016x}", random(), random());
}
} // namespace

CommandPurchaseIAP::CommandPurchaseIAP(std::string sku, Finish onFinish)
    : sku_(std::move(sku)), onFinish_(std::move(onFinish)), senderId_(NewSenderId()) {
    if (const auto* row = IAPController::Instance().GetIAP(sku_)) {
        data_ = *row;
    }
}

void CommandPurchaseIAP::Execute(int, const std::string&, bool) {
    if (!data_) {
        Log::Info(kLog, "Not Registered IAP {}", sku_);
        Done(false);
        return;
    }
    auto self = shared_from_this();
    auto& store = InAppPurchase::GetInstance();
    store.onPurchaseResult = [self](bool ok, const std::string& tx, const std::string& id,
                                    engine::DateTime time) {
        self->HandlePurchaseResult(ok, tx, id, time);
    };
    store.Purchase(sku_);
}

void CommandPurchaseIAP::HandlePurchaseResult(bool success, const std::string&,
                                              const std::string& productId,
                                              engine::DateTime purchaseTime) {
    if (!success) {
        Done(false);
        return;
    }
    try {
        // An answer may belong to another purchase (the store has one answer slot): what was
        // paid is granted, and this command succeeds only for its own product.
        if (!Grant(productId, purchaseTime)) {
            Done(false);
            return;
        }
        const bool known = InAppPurchase::GetInstance().GetProduct(productId).has_value();
        if (known) {
            UserAPI::SaveAllData(true);
        }
        Done(known && productId == sku_);
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "CommandPurchaseIAP::HandlePurchaseResult");
        Done(false);
    }
}

bool CommandPurchaseIAP::Grant(const std::string& productId, engine::DateTime purchaseTime) {
    auto& controller = IAPController::Instance();
    const auto* row = controller.GetIAP(productId);
    if (row == nullptr) {
        Log::Error(kLog, "paid product {} is not in the catalogue", productId);
        return false;
    }
    IAP_Data bought = *row;
    bought.purchaseTime = purchaseTime.ToUnixSeconds();
    for (const auto& item : bought.provideItems) {
        controller.Provide(item);
    }
    UserAPI::GetPurchase().InAppData.try_emplace(productId, bought);
    controller.OnPurchaseSuccess(productId);
    Analytics::PurchaseEvents(productId);
    return true;
}

bool CommandPurchaseIAP::GrantUnclaimed(const std::string& productId,
                                        engine::DateTime purchaseTime) {
    try {
        if (!Grant(productId, purchaseTime)) {
            return false;
        }
        UserAPI::SaveAllData(true);
        return true;
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "CommandPurchaseIAP::GrantUnclaimed");
        return false;
    }
}

void CommandPurchaseIAP::Done(bool ok) {
    if (auto finish = std::exchange(onFinish_, nullptr)) {
        finish(ok);
    }
}

} // namespace game
