#pragma once
// How a list makes more cells like the ones it has. Screens are built in code, so a cell is
// copied by building it again: the cell's builder marks the object it made with this component,
// and a list clones any marked cell (the clone is marked too, so it can serve as a template in
// turn).

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class UICellTemplate : public engine::Component {
public:
    using Builder = std::function<engine::GameObject*(engine::Transform* parent)>;

    // Remembers the builder that made the object.
    static void Mark(engine::GameObject& cell, Builder build);
    // A new cell like `original` under the parent, or nullptr when the original is not marked
    // or its builder makes nothing.
    static engine::GameObject* Clone(const engine::GameObject& original, engine::Transform* parent);

private:
    Builder build_;
};

} // namespace game
