#pragma once
// The season event's cell in the order bar, the way into the event's board: the event's item,
// the missions done of all with their slider, the countdown and a badge with the stock's count
// ("99+" from 100). It stands at the front of the order cells while the event is open for the
// player and hides otherwise; a tap opens the event's board.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIOrderList;

class UIOrderListSeasonEventCell : public engine::Component {
public:
    static constexpr float kWidth = 112;

    // Builds the cell, hidden, under `parent` (moved into the order bar by SetEventCell).
    static UIOrderListSeasonEventCell* Build(engine::Transform* parent);

    // Sets the cell up in the bar: shown at the front of the order cells while the event is
    // open; answered by the season's stock and ladder.
    void SetEventCell(UIOrderList* orderList);
    void SetTransform();
    void UpdateCount();
    void SetIcon();
    void UpdateTime();
    void UpdateQuantity(int32_t total);
    // Recounts the stock from the save and shows the badge when anything waits.
    void VisibleIndicator();
    void OnClickCell();

    std::function<void()> openBoard;
    engine::Ref<engine::Image> icon, progress;
    engine::Ref<engine::Text> txtCount, remainTime, quantityText;
    engine::Ref<engine::GameObject> goIndicator;

protected:
    void Update() override;

private:
    engine::Ref<UIOrderList> orderList_;
    engine::SubscriptionSet subs_;
    double secondLeft_ = 0;
    bool isInitComplete_ = false;
};

} // namespace game
