#pragma once
// The event box's cell at the order bar's left end: the top item of the box with the box's
// count. A tap throws that item onto the nearest free cell of the board and takes it off the
// box; on a full board the board says so and the item stays in the box.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct BoardItemProperty;

class UIOrderListEventCell : public engine::Component {
public:
    // How long the thrown item flies before the cell takes the next one.
    static constexpr double kSpawnWait = 0.6;

    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtEventItemBadge;
    // Raised once the thrown item has landed (the power-mode unlock looks again).
    std::function<void()> OnThrownItem;
    // While set, the cell shows itself empty (reward icons are flying to it).
    bool PreventUpdateEventItem = false;

    // Shows the box's top item and count, or hides the cell when the box is empty.
    void UpdateEventItemCell();
    void OnClickEventItem();
    // The item shown, or none: the board's row of it (reward boxes included) once the board
    // is up, the item table's before.
    const BoardItemProperty* ItemProp() const;

    // Turns the built cell object (with its icon and count children) into the event cell.
    static UIOrderListEventCell* Attach(engine::GameObject& cell, engine::Image* icon,
                                        engine::Text* badge);

protected:
    void OnDisable() override;

private:
    void AddItem(int32_t group, int32_t value);
    void ShowEmpty();
    engine::Task<> SpawnWait();

    // The identity shown ({0, 0}: none). Its row is looked up when needed: at start-up the cell
    // shows the box before the board (whose data knows the reward boxes) is up.
    int32_t shownGroup_ = 0;
    int32_t shownValue_ = 0;
    bool throwing_ = false;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
