#pragma once
// A one-time reward cell of the order bar: the player has made the top item of a chain for the
// first time, and a tap on the cell pays diamonds once. The bar makes it, saves it until it is
// claimed and removes it when claimed.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"

namespace game {

class UIOrderListHighLevelReward : public engine::Component {
public:
    static constexpr int32_t kDiamonds = 9;
    static constexpr float kWidth = 112;

    // Set by the bar: takes the cell away and forgets its saved record.
    std::function<void()> onReceive;
    engine::Ref<engine::Image> imgItem;

    void SetItem(int32_t group, int32_t value);
    int32_t group() const { return group_; }
    int32_t value() const { return value_; }
    // The cell's button: pays once, unless the row is being dragged.
    void OnClick();

    // `isDragging` tells whether the player is dragging the row.
    static UIOrderListHighLevelReward* Build(engine::Transform* parent,
                                             std::function<bool()> isDragging);

private:
    int32_t group_ = 0;
    int32_t value_ = 0;
    bool received_ = false;
    std::function<bool()> isDragging_;
    engine::Subscription click_;
};

} // namespace game
