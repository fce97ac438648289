#pragma once
// The board's speech bubble: Show puts a text over a world point and grows the bubble in from
// nothing after a short delay; Hide takes it away (the board hides it when an item is pressed).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class Transform;
}

namespace game {

class InGameBubbleMessage : public engine::Component {
public:
    // World units the bubble stands above its point.
    static constexpr float kLift = 0.6f;

    engine::Ref<engine::Text> txtMsg;

    void Show(float x, float y, float z, const std::string& text);
    void Hide();

    // A bubble with its label under a world-space parent, hidden.
    static InGameBubbleMessage* Build(engine::Transform* parent);
};

} // namespace game
