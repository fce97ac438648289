#pragma once
// Which view the player is in: the board or the out-game building view.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class GameMode : int32_t {
    InGame = 0,
    OutGame = 1,
};
QUILLORY_ENUM_NAMES(GameMode, InGame, OutGame)

} // namespace game
