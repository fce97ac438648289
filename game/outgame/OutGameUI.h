#pragma once
// The street's own buttons: back to the board, and the shop, the passes and the collection
// book. A feature button shows only while its feature has set what it opens (SetShop,
// SetPass, SetCollection return the handle that takes it away again), so the street never
// offers what the game does not have yet. The shop's button also follows the screen registry:
// while a "shop" screen is registered and nothing else was set, it opens that screen.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace game {

class OutGameUI : public engine::Component {
public:
    using Open = std::function<void()>;

    engine::Ref<engine::Button> ShopBtn;
    engine::Ref<engine::Button> InGameBtn;
    engine::Ref<engine::Button> PassBtn;
    engine::Ref<engine::Button> CollectionBtn;

    [[nodiscard]] engine::Subscription SetShop(Open open) { return SetFeature(ShopBtn, open); }
    [[nodiscard]] engine::Subscription SetPass(Open open) { return SetFeature(PassBtn, open); }
    [[nodiscard]] engine::Subscription SetCollection(Open open) {
        return SetFeature(CollectionBtn, open);
    }

    // Builds the three feature buttons, hidden, beside the play button `play`.
    static OutGameUI* Build(engine::GameObject& street, engine::Button& play);
    static constexpr const char* kShopView = "shop";

protected:
    void OnEnable() override;

private:
    engine::Subscription SetFeature(engine::Ref<engine::Button>& button, Open open);

    engine::Subscription registryShop_;
};

} // namespace game
