#pragma once
// A row of side buttons on a view, at the right end of the strip under the HUD: each button
// leads to a feature and is added by the feature that registers its unlock. A button starts
// hidden; the unlock shows it once its flag is set, and the row closes up around hidden ones.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class UISideButtons : public engine::Component {
public:
    static constexpr float kButtonSize = 100;

    // A hidden button with a glyph and a label (a string id) under it, right of the earlier
    // ones; found as "<row>/<name>".
    engine::Button* Add(std::string name, std::string_view glyph, std::string_view labelId,
                        engine::Color color);
    engine::GameObject* Find(std::string_view name) const;

    // Builds the row, on its own canvas over the view's other UI, under the view's root.
    static UISideButtons* Build(engine::Transform* parent, std::string name);
};

} // namespace game
