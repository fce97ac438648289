#pragma once
// Out-game build progress: levels and decorations per build, completion rewards, managers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct MetaData {
    // The progress of one build.
    struct OutGameBuildData {
        // One decoration of the build and whether it is placed.
        struct DecoItem {
            int32_t Idx = 0;
            bool Equipped = false;
            QUILLORY_JSON_FIELDS(Idx, Equipped)
        };
        int32_t Level = 0;
        std::vector<DecoItem> DecoItems;
        QUILLORY_JSON_FIELDS(Level, DecoItems)
    };

    int32_t LastLevel = 1;
    engine::OrderedMap<int32_t, OutGameBuildData> BuildProcess;
    engine::OrderedMap<int32_t, bool> BuildCompleteReward;
    engine::OrderedMap<int32_t, bool> PurchaseAssistant;
    QUILLORY_JSON_FIELDS(LastLevel, BuildProcess, BuildCompleteReward, PurchaseAssistant)
};

} // namespace game
