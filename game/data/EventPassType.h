#pragma once
// The kinds of weekday event pass; their names key the event-pass section of the save.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class EventPassType : int32_t {
    None = 0,
    EnergyFever = 1,
    Mileage = 2,
};
QUILLORY_ENUM_NAMES(EventPassType, None, EnergyFever, Mileage)

} // namespace game
