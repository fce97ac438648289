#pragma once
// The re-order cell at the end of the order bar: the player sends every customer away and gets
// new orders, five times a day (the first free, then 20, 40, 60 and 80 diamonds). A tap asks
// for confirmation; a confirmed re-order pays, counts down and tells the bar. The count left
// lives in the log store and comes back to five on a new day. A customer portrait changes every
// five seconds.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DateLifeCycle.h"
#include "game/orders/OrderController.h"
#include "game/orders/ReorderMessage.h"

namespace game {

class ReOrderCell : public engine::Component {
public:
    static constexpr int32_t MaxCount = 5;
    static constexpr float CHECK_INTERVAL = 60;
    static constexpr float kPortraitSeconds = 5;
    static constexpr const char* kCountKey = OrderController::kReOrderCountKey;
    static constexpr const char* kDayCycleId = "daily_reorder";
    static constexpr float kWidth = 112;

    // Scene references
    engine::Ref<engine::Text> leftCount;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::GameObject> profit;
    engine::Ref<engine::Text> needProfit;
    engine::Ref<engine::Image> ch;
    // The registry's confirmation popup, found by MessageSetup.
    engine::Ref<ReorderMessage> messagePopup;

    // What the bar listens to.
    std::function<void()> OnActivate;
    std::function<void()> OnInactivate;
    std::function<void()> OnDayChange;
    std::function<void()> OnReOrder;

    // Re-orders left today, kept to 0..5 and saved; a change refreshes the cell and reports
    // whether any is left.
    int32_t CurrentCount() const { return currentCount_; }
    void SetCurrentCount(int32_t value);
    // The next re-order's price in diamonds: 0 for the first of the day.
    int32_t NeedProfit() const { return 100 - 20 * currentCount_; }

    void UpdateDisplay();
    void CheckActivationStatus();
    // The day period, and the count read back (at most five, at least none).
    void InitReOrder();
    // Whether a new day began: then the count is five again and OnDayChange is raised.
    bool NextDay();
    void CheckDayChange();
    // The confirmed re-order, or none when nothing is left today.
    std::function<void()> UseReOrder();
    // Finds the confirmation popup and hands it the re-order (or none).
    void MessageSetup();
    // The cell's tap: the confirmation, or the diamond shortage when the player cannot pay.
    void OpenMessageModal();

    // `isDragging` tells whether the player is dragging the row.
    static ReOrderCell* Build(engine::Transform* parent, std::function<bool()> isDragging);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Confirm();
    engine::Task<> CheckDayChangeEvery();
    engine::Task<> ChangePortrait();

    int32_t currentCount_ = MaxCount;
    std::unique_ptr<DateLifeCycle> lifeCycle_;
    std::function<bool()> isDragging_;
    engine::Subscription click_;
};

} // namespace game
