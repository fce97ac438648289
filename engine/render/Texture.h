#pragma once
// Textures live in the back end; the engine holds them through shared handles that free the
// back end's copy when the last handle goes. Sprites are rectangles of a texture.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

class Texture {
public:
    Texture(uint32_t id, int width, int height) : id_(id), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Replaces the pixels (same size or not) in place.
    void Update(const Bitmap& bitmap);

    // Uploads a bitmap to the current back end.
    static std::shared_ptr<Texture> Create(const Bitmap& bitmap);

private:
    uint32_t id_;
    int width_;
    int height_;
};

using TexturePtr = std::shared_ptr<Texture>;

// A region of a texture with its pivot, pixels per world unit and nine-slice border
// (left, bottom, right, top in pixels).
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;                 // in texture pixels, y down from the top-left
    Vec2 pivot{0.5f, 0.5f};    // normalised, from the bottom-left
    float pixelsPerUnit = 100; // world units for sprites drawn in the world
    float border[4] = {0, 0, 0, 0};

    Vec2 size() const { return {rect.width, rect.height}; }
    bool hasBorder() const {
        return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Wraps a whole texture as a sprite.
SpritePtr MakeSprite(TexturePtr texture, std::string name = {}, float pixelsPerUnit = 100);

} // namespace engine
