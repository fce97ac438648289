#pragma once
// The shop grouping of item chains and limited goods; orders also cap requested levels by it.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class ShopType : int32_t {
    None = -1,
    Origin = 0,
    A = 1,
    B = 2,
    C = 3,
    Magic = 4,
    Box = 5,
    Profit = 6,
    D = 7,
    Quest = 8,
};
QUILLORY_ENUM_NAMES(ShopType, None, Origin, A, B, C, Magic, Box, Profit, D, Quest)

} // namespace game
