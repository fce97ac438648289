#pragma once
// The one-line description of a board item on the bottom bar: a generator's name, a star's
// level and text, a magic tool's name with what it does at its level, or any other item's level
// and name.

#include <string>

namespace game {

class BoardItemBehaviour;
struct BoardItemProperty;

class BoardItemDesc {
public:
    // The colour of names in the line.
    static constexpr const char* kNameColor = "#A93800";

    static std::string Description(const BoardItemBehaviour& item);
    static std::string Description(const BoardItemProperty& row);
};

} // namespace game
