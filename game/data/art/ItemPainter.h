#pragma once
// Paints an ItemLook into a bitmap on the CPU, so every board item and game icon reads
// differently without any art files: headless runs and tests see the same pictures.

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "game/data/art/ItemLook.h"

namespace engine {
class BitmapPainter;
}

namespace game {

class ItemPainter {
public:
    // How many distinct chain glyphs there are; glyph numbers wrap around.
    static constexpr int kGlyphCount = 12;

    // Fills the bitmap (of any size; square looks best) with the look.
    static void Paint(engine::Bitmap& bitmap, const ItemLook& look);

    // Parts, centred on `c` within radius `r`. `background` is the colour under a glyph, for
    // the glyphs that cut a hole.
    static void DrawGlyph(engine::BitmapPainter& p, int glyph, engine::Vec2 c, float r,
                          engine::Color color, engine::Color background);
    static void DrawIcon(engine::BitmapPainter& p, ItemLook::Icon icon, engine::Vec2 c, float r);
    static void DrawLevelBadge(engine::BitmapPainter& p, int level, engine::Vec2 c, float r);
};

} // namespace game
