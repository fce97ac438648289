#pragma once
// The people of the street: the shop keeper, customers and special guests.

#include <cstdint>
#include <string>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

enum class CharacterType : int32_t { Main = 1, Customer = 2, Special = 3 };
QUILLORY_ENUM_NAMES(CharacterType, Main, Customer, Special)

struct CharacterProperty {
    int32_t id = 0;
    CharacterType type{};
    std::string resource;
    int32_t horizontalDirection = 0;
    QUILLORY_JSON_FIELDS(id, type, resource, horizontalDirection)
};

class CharacterData : public ListData<CharacterProperty> {};

} // namespace game
