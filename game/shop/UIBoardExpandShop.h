#pragma once
// The shop's cell for the board's expansion row: its price, and a buy button that buys through
// the expansion popup and closes the shop once the row is open.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"

namespace game {

class UIBoardExpandShop : public engine::Component {
public:
    static constexpr const char* sku = "qz_expand_board_2";

    engine::Ref<engine::Text> priceText;

    void OnClickBtn();

    static UIBoardExpandShop* Build(engine::Transform* parent, engine::Vec2 size);

protected:
    void OnEnable() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
