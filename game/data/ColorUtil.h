#pragma once
// Colours written in the tables and layouts as HTML texts ("#A93800", "#FFCC0080", "red").

#include <string_view>

#include "engine/core/Math.h"

namespace game {

class ColorUtil {
public:
    // The colour of the text; transparent black when it does not parse.
    static engine::Color HexToColor(std::string_view hex);
};

} // namespace game
