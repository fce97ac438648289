/*
 * Draws one quad over the object's rect, or nothing when the colour is fully transparent.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::PopulateDraws(DrawList& out, const GraphicContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0) {
        return;
    }
    Rect local = rectTransform().rect();
    if (!texture_) {
        EmitQuad(out, ctx, local, nullptr, {}, c);
        return;
    }
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // The source counts rows from the top: with h 100, y 0 and height 0.25 select rows 75 to 100.
    Rect source(uvRect_.x * w, (1 - uvRect_.yMax()) * h, uvRect_.width * w, uvRect_.height * h);
    EmitQuad(out, ctx, local, texture_.get(), source, c);
}

} // namespace engine
