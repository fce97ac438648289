#pragma once
// One customer's order on the order bar: the customer, one slot per asked-for item marked found
// or missing, the rewards, and the complete button that shows once every item is available.
// A delivery takes every asked-for item out of the game, pays the rewards and completes the
// order at the tap, all at once; the flights of the items into the cell that follow only show
// it. So a delivery that cannot take everything takes nothing, and one cut short by quitting
// has already been paid and recorded exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Order.h"
#include "game/orders/IOrderBoard.h"
#include "game/orders/UIOrderListCellItem.h"
#include "game/orders/UIOrderListCellReward.h"

namespace game {

class UIOrderListCell : public engine::Component {
public:
    // What a cell works with, handed over by the bar: the board, the order engine's completion,
    // the event box for board-item rewards and the layer the delivered items fly on.
    struct Services {
        std::shared_ptr<IOrderBoard> board;
        // Pays and completes the delivered order.
        std::function<void(const Order&)> deliverOrder;
        engine::Ref<engine::GameObject> flyLayer;
    };

    // Notifications to the bar (each set by it, replacing what they held).
    std::function<void()> OnStartOrderComplete;
    std::function<void(UIOrderListCell*)> OnFinishOrderComplete;
    std::function<void(UIOrderListCell&)> OnCompletePossible;
    std::function<void(UIOrderListCell*)> onDestroy;

    // Scene references.
    engine::Ref<engine::GameObject> bonixCh;
    engine::Ref<engine::GameObject> rootItem;
    engine::Ref<engine::GameObject> rootReward;
    engine::Ref<engine::GameObject> btnComplete;
    engine::Ref<engine::Text> txtOrderId;

    void SetServices(Services services) { services_ = std::move(services); }

    // Shows an order (none hides the cell).
    void SetOrder(const Order* orderConfig);
    const std::optional<Order>& order() const { return order_; }
    bool isOrderComplete() const { return isOrderComplete_; }
    const std::vector<engine::Ref<UIOrderListCellItem>>& items() const { return items_; }
    // The complete button's visible body.
    engine::GameObject* CompleteBtn() const;
    // The panel width: narrow for one or two items, wide for three or more.
    float InnerWidth() const;

    // Refreshes the marks and the button.
    void UpdateUI();
    // The complete button: delivers the order when every item is still available.
    void OnClickComplete();

    // The pop-in of a new order and the shrink of a delivered one.
    void InsertEffect(bool delay, std::function<void()> onComplete);
    void RemoveEffect(std::function<void()> onComplete);
    void ResetItems();
    // The customer's delight as the delivery starts.
    void WowAction();
    // Stops listening to the board (the bar does it when it takes a cell back).
    void UnRegisterEvents() { subscriptions_.Clear(); }

    // While its rule answers true no order can be delivered (the first play's guided steps
    // before the delivery): one of the run's instances, which the first-play tutorial sets for
    // as long as it lives.
    struct DeliveryHold {
        std::function<bool()> held;
    };
    static bool DeliveryHeld();

    // Layout: the cell's height and its two widths in points.

    static constexpr float kHeight = 112;
    static constexpr float kNarrowWidth = 230;
    static constexpr float kWideWidth = 310;
    static UIOrderListCell* Build(engine::Transform* parent);
    // Shows the complete button when the order can be delivered now.
    void UpdateCompleteBtn();

protected:
    void OnDestroy() override;

private:
    void RegisterEvents();
    void UpdateItemStatus();
    void FlyIn(const std::vector<std::pair<size_t, IOrderBoard::Taken>>& taken);
    void LoadNextOrder();

    Services services_;
    std::optional<Order> order_;
    std::vector<engine::Ref<UIOrderListCellItem>> items_;
    std::vector<engine::Ref<UIOrderListCellReward>> rewards_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Image> portrait_;
    bool isOrderComplete_ = false;
    engine::SubscriptionSet subscriptions_;
    engine::Subscription click_;
};

} // namespace game
