#pragma once
// The frame the shop's popups share: a full-screen root with the view, a panel with its title
// and a close button. Builders add their own parts to the panel.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ShopPanels {
public:
    struct Frame {
        engine::GameObject* root = nullptr;
        engine::GameObject* panel = nullptr;
        engine::Text* title = nullptr;
        engine::Button* close = nullptr;
    };
    // The root named `name` under the parent, and a panel of `size` with the title's string id.
    static Frame Popup(std::string name, engine::Transform* parent, engine::Vec2 size,
                       std::string_view titleId);
    // A coloured action button on the panel, with a label from a string id.
    static engine::Button* Action(std::string name, engine::Transform* parent,
                                  engine::Vec2 position, std::string_view labelId,
                                  engine::Vec2 size = {300, 96});
    // The text of a button built by UIFactory.
    static engine::Text* LabelOf(engine::Button* button);
};

} // namespace game
