#pragma once
// What a frame draws, in order: textured or solid quads in screen pixels (origin top-left,
// y down, as images are), each with a tint and an optional clip rectangle.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawCommand {
    const Texture* texture = nullptr; // nullptr: a solid rectangle of the tint colour
    Rect source;                      // texture pixels; ignored for solids
    Rect dest;                        // screen pixels, top-left origin
    float rotation = 0;               // degrees clockwise on screen, about `pivot`
    Vec2 pivot{0.5f, 0.5f};           // normalised inside dest
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    bool clipped = false;
    Rect clip; // screen pixels, top-left origin
};

class DrawList {
public:
    void Clear() { commands_.clear(); }
    void Add(const DrawCommand& c) { commands_.push_back(c); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
};

} // namespace engine
