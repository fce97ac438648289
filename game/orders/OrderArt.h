#pragma once
// The order bar's placeholder pictures while it has no art: a plain rounded panel that takes
// any tint, and a friendly face for every customer, coloured by who it is.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
} // namespace engine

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

    // A side cell of the order bar: an object that the bar's layout sizes to `size`, holding
    // one soft button of that size.
    struct SideCell {
        engine::GameObject* root = nullptr;
        engine::Button* button = nullptr;
    };
    static SideCell BuildSideCell(std::string_view name, std::string_view buttonName,
                                  engine::Transform* parent, engine::Vec2 size, engine::Color tint);
    // A thin progress bar on a faint track at `y`; the answer is its horizontal fill.
    static engine::Image* ProgressBar(engine::Transform* parent, float width, float y,
                                      engine::Color track, engine::Color fill);
    // A hidden red "!" badge in the top right corner of a cell of this size.
    static engine::GameObject* AlertBadge(std::string_view name, engine::Transform* parent,
                                          engine::Vec2 cellSize);
};

} // namespace game
