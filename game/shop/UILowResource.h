#pragma once
// The popup for running short of gold, stars or diamonds, set by whoever ran short. Its button
// leads to where the resource is earned: the board for gold and stars, the shop for diamonds.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ItemType.h"
#include "game/ui/ViewController.h"

namespace game {

class UILowResource : public ViewController {
public:
    engine::Ref<engine::Text> txtMsg, txtBtn, txtTitle;
    engine::Ref<engine::Image> imgItem;

    // Fills the popup for the kind; the caller opens it.
    UILowResource& SetType(ItemType type);
    ItemType type() const { return type_; }
    void OnClickBtn();

    static UILowResource* Build(engine::Transform* parent);

protected:
    void OnClose() override;

private:
    ItemType type_ = ItemType::Dia;
    bool isDiaShop_ = false;
    engine::SubscriptionSet clicks_;
};

} // namespace game
