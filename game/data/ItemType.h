#pragma once
// The kind of a reward, shared by every table and record that grants one.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class ItemType : int32_t {
    Gold = 1,
    Energy = 2,
    Dia = 3,
    Star = 4,
    BoardItem = 5,
    BoostEnergy = 6,
    UnlimitedEnergy = 7,
    Exp = 8,
    Package = 9,
    AdRemove = 9999,
};
QUILLORY_ENUM_NAMES(ItemType, Gold, Energy, Dia, Star, BoardItem, BoostEnergy, UnlimitedEnergy, Exp,
                    Package, AdRemove)

} // namespace game
