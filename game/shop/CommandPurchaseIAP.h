#pragma once
// The purchase command: buys one catalogue product through the store wrapper and, once paid,
// grants its items, records the first purchase with its time, counts it, reports it and saves.
// Hold it in a shared_ptr; it keeps itself alive until the store has answered.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/DateTime.h"
#include "game/data/IAP_Data.h"

namespace game {

class CommandPurchaseIAP : public std::enable_shared_from_this<CommandPurchaseIAP> {
public:
    using Finish = std::function<void(bool)>;

    CommandPurchaseIAP(std::string sku, Finish onFinish);
    virtual ~CommandPurchaseIAP() = default;

    // The arguments are those every command takes; a purchase uses none of them.
    void Execute(int sortingOrder = 0, const std::string& key = {}, bool skip = false);
    const std::string& senderId() const { return senderId_; }

    // A paid purchase that no command waited for (one left from an earlier run) is granted the
    // same way; the store wrapper asks here from the catalogue's start on.
    static bool GrantUnclaimed(const std::string& productId, engine::DateTime purchaseTime);

protected:
    virtual void HandlePurchaseResult(bool success, const std::string& transactionId,
                                      const std::string& productId, engine::DateTime purchaseTime);
    // Grants the items of the product that was paid, records and counts it; false when the
    // catalogue does not hold it.
    static bool Grant(const std::string& productId, engine::DateTime purchaseTime);
    void Done(bool ok);

    std::string sku_;
    std::optional<IAP_Data> data_;
    Finish onFinish_;
    std::string senderId_;
};

} // namespace game
