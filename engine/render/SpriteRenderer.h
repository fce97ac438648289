#pragma once
// Draws a sprite in the world through the main camera. Its size is the sprite's pixel size
// divided by its pixels per unit, or a size set in world units; the transform's scale and z
// rotation apply. It sorts by sorting layer (by name), order in the layer, then world z
// (further back first), among UI canvases in the same order.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SpriteSizeMode {
    Natural, // sprite pixels / pixels per unit
    Fixed,   // the size set with SetSize
};

class SpriteRenderer : public Component, public IDrawSource {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    // What is drawn and how
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    // Size in world units, before the transform's scale; SetSize switches to Fixed.
    SpriteSizeMode sizeMode() const { return sizeMode_; }
    void SetSizeMode(SpriteSizeMode mode) { sizeMode_ = mode; }
    Vec2 size() const;
    void SetSize(Vec2 size);

    // Sorting
    const std::string& sortingLayerName() const { return layerName_; }
    void SetSortingLayerName(const std::string& name);
    int sortingLayerID() const { return layer_; }
    void SetSortingOrder(int order) { order_ = order; }

    // IDrawSource
    int sortingLayer() const override { return layer_; }
    int sortingOrder() const override { return order_; }
    float sortingDepth() const override;
    void CollectDraws(DrawList& out) override;

    // The drawn quad's axis-aligned bounds in world units (rotation included).
    Rect bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const Affine& World() const;

    // What is drawn, its size and where it sorts.
    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteSizeMode sizeMode_ = SpriteSizeMode::Natural;
    Vec2 size_;
    std::string layerName_ = "Default";
    int layer_ = 0;
    int order_ = 0;
    bool registered_ = false;
    // The world transform, kept until the transform or a parent moves (sorting asks often).
    mutable Affine world_;
    mutable uint64_t worldVersion_ = 0;
};

} // namespace engine
