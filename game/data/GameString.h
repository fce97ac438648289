#pragma once
// The game's names by string id, in the selected language: items, item chains, floors and
// characters, and the reminder texts. A missing id reads "@" followed by the id.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class GameString {
public:
    static std::string BoardItemName(int32_t group, int32_t value);
    static std::string BoardItemGroupName(int32_t group);
    // The empty text when no table has the floor's name.
    static std::string BuildName(int32_t floor);
    static std::string CharacterName(int32_t id);
    // A reminder's "title|body" text; its id is the reminder's own.
    static std::string PushText(std::string_view keyType);

    // The text of an id from the first string table that has it.
    static std::string Get(std::string_view id);
};

} // namespace game
