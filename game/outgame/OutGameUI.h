#pragma once
// The street's own buttons: back to the board, the passes and the collection book. A feature
// button shows only while its feature has set what it opens (SetPass and SetCollection return
// the handle that takes it away again), so the street never offers what the game does not have
// yet. The shop's button is the HUD's, which the shop's unlock shows over the street too.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace game {

class OutGameUI : public engine::Component {
public:
    using Open = std::function<void()>;

    engine::Ref<engine::Button> InGameBtn;
    engine::Ref<engine::Button> PassBtn;
    engine::Ref<engine::Button> CollectionBtn;

    [[nodiscard]] engine::Subscription SetPass(Open open) { return SetFeature(PassBtn, open); }
    [[nodiscard]] engine::Subscription SetCollection(Open open) {
        return SetFeature(CollectionBtn, open);
    }

    // Builds the feature buttons, hidden, beside the play button `play`.
    static OutGameUI* Build(engine::GameObject& street, engine::Button& play);

private:
    engine::Subscription SetFeature(engine::Ref<engine::Button>& button, Open open);
};

} // namespace game
