#pragma once
// How a touch reaches an item on the season event's board. While the event board's screen is
// open (over either view) it takes the touches in place of the main board: a press picks the
// item under the finger when the board's screen is in front, the item follows the finger and
// is let go on release, and a second tap on the same item within a short window is a double
// tap (its delivery or cash-in).

#include "engine/core/Object.h"

namespace game {

class EventItemBehaviour;

class EventTouchRouting {
public:
    // The event board's double tap window; its reach is the main board's, in cell units.
    static constexpr double kDoubleTapSeconds = 0.4;

    // Whether the event board's screen is open and takes the touches.
    static bool Counts();
    // Whether an item of the event board is held by the finger.
    bool Holding() const { return static_cast<bool>(focus_); }

    void DoubleTapCheck();
    void Route();

private:
    engine::Ref<EventItemBehaviour> selected_;
    engine::Ref<EventItemBehaviour> focus_;
    double lastClickTime_ = -1;
};

} // namespace game
