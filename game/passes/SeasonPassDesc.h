#pragma once
// How a counted action looks in the season pass's quest cells and banner: its icon and name.

#include <string>
#include <utility>

#include "engine/render/Texture.h"
#include "game/data/GameActionType.h"

namespace game {

class SeasonPassDesc {
public:
    // The icon and the name's string id.
    static std::pair<engine::SpritePtr, std::string> ActionSource(GameActionType action);
};

} // namespace game
