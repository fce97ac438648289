#pragma once
// Season passes: unlocked (lower-case theme key), tiers bought, and every pass by theme under
// "season_passes".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/SeasonPass.h"
#include "game/data/SeasonPassType.h"

namespace game {

struct SeasonPassData {
    engine::OrderedMap<std::string, bool> isUnlocked;
    engine::OrderedMap<std::string, bool> isBasicPurchased;
    engine::OrderedMap<std::string, bool> isPlusPurchased;
    engine::OrderedMap<std::string, engine::OrderedMap<SeasonPassType, SeasonPass>> seasonPassData;
    QUILLORY_JSON_FIELDS(isUnlocked, isBasicPurchased, isPlusPurchased, seasonPassData)
};

} // namespace game
