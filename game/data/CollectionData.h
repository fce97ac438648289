/*
 * Four maps make up the record, two keyed by text and two by number; a new field must also go into
 * the QUILLORY_JSON_FIELDS list to be part of the JSON.
 */
#pragma once
// Discovered items and characters and the collection rewards taken.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct CollectionData {
    engine::OrderedMap<std::string, bool> boardCollection;
    engine::OrderedMap<std::string, bool> collectionRewards;
    engine::OrderedMap<int32_t, std::string> characterCollection;
    engine::OrderedMap<int32_t, bool> characterRewards;
    QUILLORY_JSON_FIELDS(boardCollection, collectionRewards, characterCollection, characterRewards)
};

} // namespace game
