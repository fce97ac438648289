#pragma once
// The game view in pixels. The view is always 9:16; the window letterboxes it. Screen
// coordinates have their origin at the bottom-left corner, y up, like UI coordinates.

#include "engine/core/Math.h"

namespace engine {

struct Screen {
    int width = 720;
    int height = 1280;
    Rect safeArea{0, 0, 720, 1280};
    float dpi = 160;

    // Converts between screen coordinates (y up) and image rows (y down).
    Vec2 ToTopLeft(Vec2 p) const { return {p.x, static_cast<float>(height) - p.y}; }
    Vec2 FromTopLeft(Vec2 p) const { return {p.x, static_cast<float>(height) - p.y}; }

    static Screen& Get();
};

} // namespace engine
