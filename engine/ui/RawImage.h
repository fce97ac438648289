#pragma once
// A texture drawn as it is (a rectangle of it in normalised coordinates), without a sprite.

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Content
    const TexturePtr& texture() const { return texture_; }
    void SetTexture(TexturePtr t) { texture_ = std::move(t); }
    // The part of the texture shown, 0..1 from the bottom-left.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

    // Drawing
    void PopulateDraws(DrawList& out, const GraphicContext& ctx) override;

private:
    TexturePtr texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
