/*
 * Draws a horizontal blend as flat quads side by side, each in one colour. GradientImage writes
 * its pair of colours into the material when enabled, and GradientGraphic reads them back at each
 * draw, tinted by its own draw colour. With a shared material, the last pair written is the one
 * drawn.
 */
#include "game/ui/GradientImage.h"

#include <algorithm>
#include <cmath>

namespace game {

void GradientGraphic::PopulateDraws(engine::DrawList& out, const engine::GraphicContext& ctx) {
    if (!material) {
        return;
    }
    const engine::Color left = material->GetColor(GradientMaterial::kColor) * drawColor();
    const engine::Color right = material->GetColor(GradientMaterial::kColor2) * drawColor();
    const engine::Rect rect = rectTransform().rect();
    // A strip every four screen pixels is finer than the eye follows.
    const float px = std::fabs(rect.width * transform().lossyScale().x);
    const int strips = std::clamp(static_cast<int>(std::ceil(px / 4)), 1, 256);
    const float width = rect.width / static_cast<float>(strips);
    for (int i = 0; i < strips; ++i) {
        // The end strips take the exact end colours: 5 strips give t = 0, 0.25, 0.5, 0.75, 1. A
        // single strip would divide by zero, so it takes the midpoint.
        const float t = strips == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(strips - 1);
        const engine::Color c = engine::Color::Lerp(left, right, t);
        if (c.a <= 0) {
            continue;
        }
        EmitQuad(out, ctx, {rect.x + width * static_cast<float>(i), rect.y, width, rect.height},
                 nullptr, {}, c);
    }
}

void GradientImage::OnEnable() {
    if (material) {
        material->SetColor(GradientMaterial::kColor, leftColor);
        material->SetColor(GradientMaterial::kColor2, rightColor);
    }
}

} // namespace game
