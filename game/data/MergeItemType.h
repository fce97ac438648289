#pragma once
// The kind of a board item: generator, plain object, currency, customer quest, magic tool or pot.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class MergeItemType : int32_t {
    Origin = 1,
    Object = 2,
    Energy = 3,
    Star = 4,
    Gold = 5,
    Dia = 6,
    CustomerQuest = 7,
    MagicTool_Wand = 8,
    MagicTool_Scissor = 9,
    MagicTool_Battery = 10,
    MagicTool_Joker = 11,
    MagicTool_Opener = 12,
    MagicPot = 13,
    MagicTool_Dart = 14,
};
QUILLORY_ENUM_NAMES(MergeItemType, Origin, Object, Energy, Star, Gold, Dia, CustomerQuest,
                    MagicTool_Wand, MagicTool_Scissor, MagicTool_Battery, MagicTool_Joker,
                    MagicTool_Opener, MagicPot, MagicTool_Dart)

} // namespace game
