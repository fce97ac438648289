#pragma once
// The shop's second tab: the nine limited goods (LimitedGoods) as slots with their picture,
// price and sold-out mark, the time left in the period and the paid redraw. Showing the section
// brings the offer up to date; it follows the offer while shown.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UILeftTimer.h"

namespace game {

class UILimitedGoods : public engine::Component {
public:
    static constexpr float kHeight = 760;

    struct Slot {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> iconSprite;
        engine::Ref<engine::Text> purchaseValue;
        // The price's currency: energy or diamonds.
        engine::Ref<engine::Image> currencyIcon;
        engine::Ref<engine::GameObject> productSoldOut;
        engine::Ref<engine::Button> btnBuy;
    };
    std::vector<Slot> slots;
    engine::Ref<UILeftTimer> timer;
    engine::Ref<engine::Text> refreshText;
    engine::Ref<engine::Button> btnRefresh;

    void SetUI();
    void UpdateSlots();
    void OnClickSlot(size_t index);
    void OnClick();

    static UILimitedGoods* Build(engine::Transform* parent, float width);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::SubscriptionSet clicks_;
    engine::SubscriptionSet shown_;
    // Set once the builder is done: the section follows the offer from its first showing on.
    bool built_ = false;
};

} // namespace game
