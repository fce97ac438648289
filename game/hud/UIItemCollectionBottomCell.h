#pragma once
// An item of the item book's bottom bar (the chain's generator, or an item a generator
// spawns): its picture, and a tap that turns the book to that item.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"

namespace game {

class UIItemCollectionBottomCell : public engine::Component {
public:
    engine::Ref<engine::Image> iconImage;

    void SetProp(int32_t group, int32_t value);
    void OnClickItem();
    int32_t group() const { return group_; }
    int32_t value() const { return value_; }

    static constexpr float kSize = 84;
    static UIItemCollectionBottomCell* Build(engine::Transform* parent);

private:
    int32_t group_ = 0;
    int32_t value_ = 0;
    engine::Subscription click_;
};

} // namespace game
