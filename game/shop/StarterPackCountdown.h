#pragma once
// The countdown under the HUD's starter-pack button: the window's time left, and the button
// hidden once the window has run out or the pack was bought.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class StarterPackCountdown : public engine::Component {
public:
    engine::Ref<engine::Text> txtTime;

    // Adds the countdown to the HUD's button once.
    static void Attach(engine::GameObject& button);

protected:
    void FixedUpdate() override;
};

} // namespace game
