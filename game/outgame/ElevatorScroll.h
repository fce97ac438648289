#pragma once
// The street's elevator button: scrolls the row of floors to its far end in a second, and back
// to the start on the next tap. The game's input is held off while it moves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace game {

class OutGameController;

class ElevatorScroll : public engine::Component {
public:
    static constexpr float kScrollSeconds = 1;

    engine::Ref<OutGameController> ctr;
    // The first tap goes to the start (and the taps alternate from there); set by the layout.
    bool firstScroll = false;
    // The next alternate tap goes to the far end.
    bool isRightSequence = true;

    void OnClick();
    // The x the next tap moves the content to, for `count` floors.
    float NextTarget(int count) const;

    // A button under `parent`, found as "btnElevator".
    static ElevatorScroll* Build(engine::Transform* parent, OutGameController& controller);

private:
    engine::Subscription click_;
};

} // namespace game
