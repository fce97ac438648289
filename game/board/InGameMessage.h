#pragma once
// The board's one-line floating message: a short localised text that appears over a point of
// the board, rises a little and fades. A new message replaces the one showing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class InGameMessage : public engine::Component {
public:
    // How long a message stays and how far it rises (screen pixels).
    static constexpr float kShowSeconds = 1.2f;
    static constexpr float kRise = 60;

    // Shows the text of a string id over a world position of the board.
    void Show(const std::string& stringId, engine::Vec3 worldPos);
    // The text showing now ("" when none).
    std::string text() const;

    // Builds the message's own canvas under the parent.
    static InGameMessage* Build(engine::Transform* parent);

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> label;
};

} // namespace game
