#pragma once
// One asked-for item of an order cell: its picture, and the found mark that shows while the
// item is on the board or in the inventory. A tap opens the item book on the item.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "game/data/Order.h"

namespace game {

class UIOrderListCellItem : public engine::Component {
public:
    // Scene references.
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GameObject> completeBg;
    engine::Ref<engine::GameObject> completeMark;
    // The tag shown while the shop's limited goods sell the item.
    engine::Ref<engine::GameObject> shopIcon;

    // The item shown, none once disposed.
    const Order::OrderItem* Item() const { return hasItem_ ? &item_ : nullptr; }
    void SetItem(const Order::OrderItem& item);
    // Marks the item found (available for delivery) or missing.
    void SetStatus(bool found);
    bool found() const { return hasItem_ && item_.Success; }
    void DisposeItem();
    // Shows the shop tag while the item's offer is for sale; without an offer the tag stays.
    void SetPurchase();
    // The slot's tap: the item book opens on the asked-for item.
    void OnClickItem();

    // Layout: the slot's side in points.
    static constexpr float kSize = 52;
    static UIOrderListCellItem* Build(engine::Transform* parent);

private:
    Order::OrderItem item_;
    bool hasItem_ = false;
    engine::Subscription click_;
};

} // namespace game
