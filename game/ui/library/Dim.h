#pragma once
// The dim backdrop behind a library panel: a full-screen shade on its own canvas just under the
// panel. A click on it runs its one-shot action (closing the panel, when the panel says so).
// Backdrops are pooled by the controller (UI_Pool).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace engine {
class Transform;
}

namespace game {

class Dim : public engine::Component {
public:
    static constexpr const char* kPoolName = "Dim";
    std::function<void()> OnClick;

    // Puts the backdrop on a sorting layer at an order, centred and full size, with its action.
    void SetDim(const std::string& sortingLayer, int sortOrder, std::function<void()> onClick);
    // The backdrop's click: runs the action once and forgets it.
    void OnClickDim();

    // The backdrop template, hidden.
    static Dim* Build(engine::Transform* parent);

private:
    engine::Subscription click_;
};

} // namespace game
