#pragma once
// The popup that sells the board's expansion row ("qz_expand_board_2"). Once bought, the game
// shows the board and the row opens; the row's state follows the purchase, so a purchase whose
// opening was cut short (a kill, a late answer of the store) opens the row the next time the
// board is ready.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/ui/ViewController.h"

namespace game {

class UIBoardExpand : public ViewController {
public:
    static constexpr const char* sku = "qz_expand_board_2";

    engine::Ref<engine::Text> priceText;

    void SetPriceText();
    void OnClick();
    // Buys the row; `onPurchaseComplete` runs once it is open.
    void Purchase(std::function<void()> onPurchaseComplete);
    bool IsPurchasing() const { return purchase_.busy(); }
    // Opens the row on the board when it was bought and is still locked; whether it did.
    static bool EnsureRowOpen();

    static UIBoardExpand* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;

private:
    void Succeeded(const std::function<void()>& onPurchaseComplete);

    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
