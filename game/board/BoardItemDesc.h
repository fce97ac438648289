#pragma once
// The one-line description of a board item on the bottom bar: a generator's name, a star's
// level and text, a magic tool's name with what it does at its level, or any other item's level
// and name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

class BoardItemBehaviour;
struct BoardItemProperty;

class BoardItemDesc {
public:
    // The colour of names in the line.
    static constexpr const char* kNameColor = "#A93800";

    // What a magic tool does at its level: the highest item level it acts on and the charges
    // it gives. Told by the magic tools; a tool without figures is described as any item.
    struct ToolFigures {
        int32_t maxLevel = 0;
        int32_t chargeValue = 0;
    };
    using ToolFiguresSource = std::function<std::optional<ToolFigures>(const BoardItemProperty&)>;
    static void SetToolFigures(ToolFiguresSource source);

    static std::string Description(const BoardItemBehaviour& item);
    static std::string Description(const BoardItemProperty& row);
};

} // namespace game
