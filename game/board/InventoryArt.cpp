/*
 * Registers a painter that draws the satchel from simple shapes, all measured as fractions of the
 * bitmap's width so the picture scales with it.
 */
#include "game/board/InventoryArt.h"

#include <string>

#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {

// The casts keep the low eight bits of each shift: 0x6E4522 gives red 110, green 69 and blue 34.
engine::Color Hex(uint32_t rgb) {
    return engine::Color::FromRgba8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                    static_cast<uint8_t>(rgb));
}

// A satchel: a handle, a body, a flap with its buckle.
void Bag(engine::BitmapPainter& p, float s) {
    // Shapes are painted back to front. The ring comes first so that the body covers its lower
    // part and leaves an arch as the handle.
    p.StrokeCircle({s * 0.5f, s * 0.34f}, s * 0.2f, s * 0.06f, Hex(0x6E4522));
    engine::Rect body{s * 0.1f, s * 0.3f, s * 0.8f, s * 0.62f};
    p.FillRoundedRect(body, s * 0.12f, Hex(0xC07A3A));
    p.StrokeRoundedRect(body, s * 0.12f, s * 0.035f, Hex(0x6E4522));
    engine::Rect flap{s * 0.1f, s * 0.3f, s * 0.8f, s * 0.26f};
    p.FillRoundedRect(flap, s * 0.1f, Hex(0x9A5A26));
    p.StrokeRoundedRect(flap, s * 0.1f, s * 0.03f, Hex(0x6E4522));
    p.FillRoundedRect({s * 0.42f, s * 0.48f, s * 0.16f, s * 0.14f}, s * 0.03f, Hex(0xF2C94C));
}

} // namespace

void InventoryArt::Register() {
    engine::Resources::Placeholder recipe;
    recipe.width = 128;
    recipe.height = 128;
    recipe.paint = [](std::string_view, engine::Bitmap& bitmap) {
        engine::BitmapPainter p(bitmap);
        // Starts from a transparent bitmap, so that nothing but the bag shows.
        p.Clear(engine::Color::Clear());
        Bag(p, static_cast<float>(bitmap.width));
        return true;
    };
    engine::Resources::RegisterPlaceholder(std::string(kBag), std::move(recipe));
}

} // namespace game
