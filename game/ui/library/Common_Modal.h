#pragma once
// The UI library's plain modal: a page over a dim backdrop that a tap on the backdrop closes.
// A screen puts its own content under `content`.

#include "engine/core/Object.h"
#include "game/ui/library/UI_Base.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class Common_Modal : public UI_Base {
public:
    engine::Ref<engine::GameObject> content;

    UIType uiType() const override { return UIType::Common_Modal; }

    // Lays the modal out under the controller, hidden.
    static Common_Modal* Build(engine::Transform* parent);
};

} // namespace game
