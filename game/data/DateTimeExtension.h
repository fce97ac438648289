#pragma once
// Unset start and end times are stored as the zero date.

#include "engine/time/DateTime.h"

namespace game {

class DateTimeExtension {
public:
    static bool IsDefault(const engine::DateTime& date) { return date.Ticks() == 0; }
};

} // namespace game
