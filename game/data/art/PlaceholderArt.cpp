/*
 * Wraps a drawing callback in a recipe that clears the bitmap before painting and reports success,
 * then hands the recipe to the resource system under the picture's path.
 */
#include "game/data/art/PlaceholderArt.h"

#include <string>
#include <utility>

#include "engine/resources/Resources.h"

namespace game::art {

void RegisterPainter(std::string_view path, int width, int height,
                     std::function<void(engine::BitmapPainter&, float, float)> paint) {
    engine::Resources::Placeholder recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.paint = [paint = std::move(paint)](std::string_view, engine::Bitmap& bitmap) {
        engine::BitmapPainter p(bitmap);
        p.Clear(engine::Color::Clear());
        // The callback gets the bitmap's own size, so it scales with whatever bitmap it is given.
        paint(p, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
        return true;
    };
    engine::Resources::RegisterPlaceholder(std::string(path), std::move(recipe));
}

} // namespace game::art
