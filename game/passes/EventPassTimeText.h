#pragma once
// The time left in an event pass run: "hh:mm:ss" below a day, else "1D 02:05" (days, hours,
// minutes).

#include <string>

#include "engine/time/TimeSpan.h"

namespace game {

std::string EventPassTimeText(engine::TimeSpan left);

} // namespace game
