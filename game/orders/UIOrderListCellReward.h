#pragma once
// One reward of an order cell: a currency icon with its amount, or a board item's picture.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ItemType.h"

namespace game {

class UIOrderListCellReward : public engine::Component {
public:
    // Scene references.
    engine::Ref<engine::Image> imgReward;
    engine::Ref<engine::Text> txtCount;

    void SetRewardItem(ItemType type, int32_t count);
    void SetBoardItem(int32_t group, int32_t value, int32_t qty);

    // Slot sizes in points: a currency with its amount, another reward kind, a board item.
    static constexpr engine::Vec2 kGoldSize{74, 26};
    static constexpr engine::Vec2 kExternalSize{64, 26};
    static constexpr engine::Vec2 kBoardSize{28, 26};
    static UIOrderListCellReward* Build(engine::Transform* parent);
};

} // namespace game
