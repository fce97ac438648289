#pragma once
// The street view's floating message: the same look as the board's, used for the merge-guide
// switch's confirmation while the street is showing.

#include "game/ui/UIFloatingMessage.h"

namespace game {

class OutGameMessage : public UIFloatingMessage {
public:
    // Builds the message's own canvas under the parent.
    static OutGameMessage* Build(engine::Transform* parent);
};

} // namespace game
