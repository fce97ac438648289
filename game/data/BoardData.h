#pragma once
// The main and event boards: every cell's item, id counters, highest levels per chain, magic-pot
// points, the expansion row and pending event-board spawns.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct BoardData {
    // The record of one main-board cell; an unset id is written as null.
    struct Data {
        std::optional<std::string> id;
        int32_t group = 0;
        int32_t value = 0;
        bool isBox = false;
        bool isFreeze = false;
        int64_t originId = 0;
        bool lockItem = false;
        int64_t startUnLockTime = 0;
        int64_t finishUnLockTime = 0;
        int64_t bubbleFinishTime = 0;
        int32_t bubbleType = 0;
        bool isLock = false;
        int32_t unLockLevel = 0;
        bool isPassSetted = false;
        QUILLORY_JSON_FIELDS(id, group, value, isBox, isFreeze, originId, lockItem, startUnLockTime,
                             finishUnLockTime, bubbleFinishTime, bubbleType, isLock, unLockLevel,
                             isPassSetted)
        friend bool operator==(const Data&, const Data&) = default;
    };
    // The record of one event-board cell.
    struct EventData {
        std::optional<std::string> id;
        int32_t group = 0;
        int32_t value = 0;
        QUILLORY_JSON_FIELDS(id, group, value)
        friend bool operator==(const EventData&, const EventData&) = default;
    };
    // An item waiting to be spawned onto an event board.
    struct EventBoardItemEntry {
        int32_t group = 0;
        int32_t value = 0;
        int32_t quantity = 0;
        QUILLORY_JSON_FIELDS(group, value, quantity)
        friend bool operator==(const EventBoardItemEntry&, const EventBoardItemEntry&) = default;
    };

    engine::OrderedMap<std::string, Data> onBoardItem;
    engine::OrderedMap<std::string, EventData> onEventBoardItem;
    engine::OrderedMap<std::string, int64_t> lastOrigin;
    engine::OrderedMap<int32_t, int32_t> highValueGroup;
    engine::OrderedMap<std::string, bool> isInitEventBoard;
    engine::OrderedMap<std::string, int32_t> hasMagicPotPoint;
    bool AddLine = false;
    engine::OrderedMap<std::string, std::vector<EventBoardItemEntry>> eventBoardSpawnItems;
    QUILLORY_JSON_FIELDS(onBoardItem, onEventBoardItem, lastOrigin, highValueGroup,
                         isInitEventBoard, hasMagicPotPoint, AddLine, eventBoardSpawnItems)
};

} // namespace game
