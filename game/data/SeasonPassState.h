#pragma once
// An open season pass as the event calendar found it: its theme, whether it may open, and
// when it closes.

#include "engine/time/DateTime.h"
#include "game/data/SeasonPassType.h"

namespace game {

struct SeasonPassState {
    SeasonPassType type = SeasonPassType::None;
    bool canOpen = false;
    engine::DateTime CloseTime;
};

} // namespace game
