#pragma once
// The purchase command: buys one catalogue product through the store wrapper behind the
// waiting spinner and, once paid, grants its items through the reward routine, records the
// first purchase with its time, counts it, reports it, saves and settles it with the purchase
// desk. Hold it in a shared_ptr; the desk keeps it alive until the store has answered.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/StoreTypes.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "game/data/IAP_Data.h"
#include "game/shop/PurchaseDesk.h"

namespace game {

class UI_Base;
class WaitingSpinner;

class CommandPurchaseIAP : public PurchaseDesk::Buyer,
                           public std::enable_shared_from_this<CommandPurchaseIAP> {
public:
    using Finish = std::function<void(bool)>;
    // A store that has not answered within this many real seconds (a payment left outstanding)
    // no longer holds the spinner: the caller hears false, and the purchase, once paid, is
    // granted when the store delivers it.
    static constexpr double kAnswerTimeoutSeconds = 150;
    static constexpr const char* kSpinnerId = "Waiting";

    CommandPurchaseIAP(std::string sku, Finish onFinish);
    ~CommandPurchaseIAP() override = default;

    // The arguments are those every command takes; a purchase uses none of them.
    virtual void Execute(int sortingOrder = 0, const std::string& key = {}, bool skip = false);
    virtual void Dispose();
    const std::string& senderId() const { return senderId_; }

    // A paid purchase that no command waited for (one left from an earlier run, or answered after
    // its command gave up) is granted the same way and settled.
    static engine::PurchaseProcessingResult GrantUnclaimed(const engine::StorePurchase& purchase);

    // The desk's answers for the purchase this command waits for.
    engine::PurchaseProcessingResult OnPaid(const engine::StorePurchase& purchase) override;
    void OnFailed(const std::string& productId) override;

protected:
    virtual void HandlePurchaseResult(bool success, const std::string& transactionId,
                                      const std::string& productId, engine::DateTime purchaseTime);
    // Grants every item of the paid product, stamps, records, counts and reports it, and marks
    // its transaction granted; false, with nothing changed, when the catalogue does not hold it
    // or the reward routine cannot grant one of its rows.
    static bool Grant(const std::string& productId, const std::string& transactionId,
                      engine::DateTime purchaseTime);
    void CloseSpinner();
    void OnSpinnerResponse(UI_Base* panel);
    void Done(bool ok);

    std::string sku_;
    std::optional<IAP_Data> data_;
    Finish onFinish_;
    std::string senderId_;
    engine::Ref<WaitingSpinner> spinner_;

private:
    static engine::Task<> AnswerTimeout(std::weak_ptr<CommandPurchaseIAP> weak);
    bool answered_ = false;
};

// A screen's purchase in flight: one at a time, so a second tap while the store works starts
// nothing. A member of the screen that owns it.
class PurchaseSlot {
public:
    bool busy() const { return command_ != nullptr; }
    // Starts buying `sku` unless a purchase is in flight (false then). `onFinish` hears the
    // store's answer once the slot is free again, and only while `owner` lives.
    bool Start(const std::string& sku, engine::Object* owner, CommandPurchaseIAP::Finish onFinish);

private:
    std::shared_ptr<CommandPurchaseIAP> command_;
};

} // namespace game
