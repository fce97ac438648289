#pragma once
// The order bar's placeholder pictures while it has no art: a plain rounded panel that takes
// any tint, and a friendly face for every customer, coloured by who it is.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Transform;
}

namespace game {

class OrderArt {
public:
    // Registers both painters with the current engine's resource loader.
    static void Register();

    // A white nine-slice panel with rounded corners.
    static constexpr std::string_view kPanel = "Img/Order/Panel";
    // Customer pictures live here (by the character row's resource name).
    static constexpr std::string_view kCharacterPrefix = "Img/Character/";

    // Gives a button built by UIFactory the rounded panel in place of its default look.
    static engine::Button* Soften(engine::Button* button);
    // A page's soft close button, "btnClose", marked with a white cross.
    static engine::Button* CloseButton(engine::Transform* parent, engine::Vec2 position);
};

} // namespace game
