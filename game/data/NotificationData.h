#pragma once
// New-markers the player has already seen, by marker and value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct NotificationData {
    engine::OrderedMap<std::string, bool> visiblePointer;
    QUILLORY_JSON_FIELDS(visiblePointer)
};

} // namespace game
