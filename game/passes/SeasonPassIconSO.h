#pragma once
// The themes' icons for the season pass's entry points.

#include <map>

#include "engine/render/Texture.h"
#include "game/data/SeasonPassType.h"

namespace game {

class SeasonPassIconSO {
public:
    std::map<SeasonPassType, engine::SpritePtr> icons;

    // The theme's icon; none (logged) for a theme without one.
    engine::SpritePtr GetIcon(SeasonPassType type) const;
    // The store's icon of each theme.
    void Add(SeasonPassType type);
};

} // namespace game
