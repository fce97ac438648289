#include "game/shop/CommandPurchaseIAP.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "engine/time/DeviceClock.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameAnalytics.h"
#include "game/data/UserAPI.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/UIViews.h"
#include "game/ui/library/WaitingSpinner.h"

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
        Log::Error(kLog, "Not Registered IAP {}", sku_);
        Done(false);
        return;
    }
    if (auto* views = UIViews::Instance()) {
        std::weak_ptr<CommandPurchaseIAP> weak = weak_from_this();
        views->connector.Request(senderId_, UIType::WaitingSpinner, kSpinnerId,
                                 [weak](UI_Base* panel) {
                                     if (auto self = weak.lock()) {
                                         self->OnSpinnerResponse(panel);
                                     }
                                 });
    }
    auto self = shared_from_this();
    PurchaseDesk::Instance().Wait(self);
    AnswerTimeout(self).Forget();
    InAppPurchase::GetInstance().Purchase(sku_);
}

engine::PurchaseProcessingResult CommandPurchaseIAP::OnPaid(const engine::StorePurchase& purchase) {
    answered_ = true;
    HandlePurchaseResult(true, InAppPurchase::GrantKey(purchase), purchase.productId,
                         InAppPurchase::LocalTimeOf(purchase));
    InAppPurchase::GetInstance().ReportSale(purchase);
    return PurchaseDesk::Instance().Settle(purchase);
}

void CommandPurchaseIAP::OnFailed(const std::string& productId) {
    answered_ = true;
    HandlePurchaseResult(false, "", productId, engine::DeviceClock::Now());
}

void CommandPurchaseIAP::OnSpinnerResponse(UI_Base* panel) {
    auto* spinner = dynamic_cast<WaitingSpinner*>(panel);
    spinner_ = spinner;
    if (spinner != nullptr) {
        spinner->Message("Waiting");
    }
}

void CommandPurchaseIAP::CloseSpinner() {
    if (spinner_) {
        spinner_->Close();
    }
    spinner_ = nullptr;
    if (auto* views = UIViews::Instance()) {
        views->connector.CancelRequest(senderId_);
    }
}

void CommandPurchaseIAP::Dispose() {
    CloseSpinner();
    PurchaseDesk::Instance().StopWaiting(this);
}

engine::Task<> CommandPurchaseIAP::AnswerTimeout(std::weak_ptr<CommandPurchaseIAP> weak) {
    auto wait = engine::Tasks::Delay(kAnswerTimeoutSeconds, engine::TimeKind::Real);
    co_await wait;
    auto self = weak.lock();
    if (!self || self->answered_) {
        co_return;
    }
    // The command stays the waiting buyer: should the store still answer, what was paid is
    // granted.
    Log::Error(kLog, "the store did not answer the purchase of {} within {} s; giving up waiting",
               self->sku_, kAnswerTimeoutSeconds);
    self->CloseSpinner();
    self->Done(false);
}

void CommandPurchaseIAP::HandlePurchaseResult(bool success, const std::string& transactionId,
                                              const std::string& productId,
                                              engine::DateTime purchaseTime) {
    if (!success) {
        Done(false);
        CloseSpinner();
        return;
    }
    try {
        // An answer may belong to another purchase (the store has one answer slot): what was
        // paid is granted, and this command succeeds only for its own product.
        if (!Grant(productId, transactionId, purchaseTime)) {
            CloseSpinner();
            Done(false);
            return;
        }
        const bool known = InAppPurchase::GetInstance().GetProduct(productId).has_value();
        if (known && !UserAPI::SaveAllData(true)) {
            Log::Error(kLog,
                       "the purchase of {} is granted but not saved yet; the store keeps it "
                       "until a save succeeds",
                       productId);
        }
        CloseSpinner();
        Done(known && productId == sku_);
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "CommandPurchaseIAP::HandlePurchaseResult");
        CloseSpinner();
        Done(false);
    }
}

bool CommandPurchaseIAP::Grant(const std::string& productId, const std::string& transactionId,
                               engine::DateTime purchaseTime) {
    auto& controller = IAPController::Instance();
    const auto* row = controller.GetIAP(productId);
    if (row == nullptr) {
        Log::Error(kLog, "paid product {} is not in the catalogue", productId);
        return false;
    }
    if (!controller.CanProvide(*row)) {
        Log::Error(kLog, "{} is not granted: the reward routine cannot grant all of it", productId);
        return false;
    }
    IAP_Data bought = *row;
    bought.purchaseTime = purchaseTime.ToUnixSeconds();
    // The transaction is marked granted before anything is handed out: a screen that saves
    // while the grant runs (a pass storing its new tier, say) writes the mark with what it
    // saves, so a game killed right after never grants the purchase a second time.
    auto& desk = PurchaseDesk::Instance();
    desk.RecordGrant(transactionId);
    UserAPI::GetPurchase().InAppData.try_emplace(productId, bought);
    for (const auto& item : bought.provideItems) {
        controller.Provide(item);
    }
    controller.onGranted.Raise(productId);
    controller.OnPurchaseSuccess(productId);
    // Noted again now that all of it is in the record: the store hears of the purchase only
    // after a save that holds the whole grant.
    desk.RecordGrant(transactionId);
    GameAnalytics::PurchaseEvents(productId);
    return true;
}

engine::PurchaseProcessingResult
CommandPurchaseIAP::GrantUnclaimed(const engine::StorePurchase& purchase) {
    try {
        if (Grant(purchase.productId, InAppPurchase::GrantKey(purchase),
                  InAppPurchase::LocalTimeOf(purchase))) {
            Log::Info(kLog, "unclaimed purchase {} granted", purchase.productId);
            // A purchase granted from the store's second delivery is a sale like any other.
            InAppPurchase::GetInstance().ReportSale(purchase);
            if (!UserAPI::SaveAllData(true)) {
                Log::Error(kLog, "the purchase of {} is granted but not saved yet",
                           purchase.productId);
            }
        }
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "CommandPurchaseIAP::GrantUnclaimed");
    }
    return PurchaseDesk::Instance().Settle(purchase);
}

void CommandPurchaseIAP::Done(bool ok) {
    if (auto finish = std::exchange(onFinish_, nullptr)) {
        finish(ok);
    }
}

bool PurchaseSlot::Start(const std::string& sku, engine::Object* owner,
                         CommandPurchaseIAP::Finish onFinish) {
    if (command_) {
        return false;
    }
    // The slot is a member of its owner, so it lives while the owner does.
    engine::Ref<engine::Object> alive(owner);
    command_ = std::make_shared<CommandPurchaseIAP>(
        sku, [this, alive, onFinish = std::move(onFinish)](bool ok) {
            if (!alive) {
                return;
            }
            command_ = nullptr;
            if (onFinish) {
                onFinish(ok);
            }
        });
    // Held here too: the answer may come at once and free the slot.
    auto command = command_;
    command->Execute(100);
    return true;
}

} // namespace game
