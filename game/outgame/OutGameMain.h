#pragma once
// The root of the out-game building view. The row of shop floors arrives with its own
// subsystem; for now the view is an empty street with the way back to the board.

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class OutGameMain : public engine::Component {
public:
    // Builds the view's model and its controller; synchronous, once per run.
    void Init();
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
    engine::Subscription playClick_;
};

} // namespace game
