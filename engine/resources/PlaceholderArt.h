#pragma once
// The look of generated art while the game has none: a calm palette, readable initials and a
// set of token shapes (items, generators, boxes, bubbles, locks, coins, gems, energy) that the
// game's placeholder painters combine, so every kind of thing reads differently on screen.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

class PlaceholderArt {
public:
    // The silhouettes a token can take.
    enum class Shape {
        Circle,        // a plain item
        RoundedSquare, // a generator or a building
        Box,           // a closed box with a ribbon
        Bubble,        // a translucent bubble with a shine
        Lock,          // a padlock
        Coin,          // a coin with an inner ring
        Gem,           // a faceted diamond
        Bolt,          // a lightning bolt (energy)
        Star,          // a five-pointed star
        Heart,         // a heart
        Panel,         // a flat rounded panel (nine-sliced by its border)
    };

    // Everything a token shows: its silhouette, fill colour, a short label in the pixel font
    // and a row of level pips along the bottom (0: none).
    struct Token {
        Shape shape = Shape::Circle;
        Color color = Color::White();
        std::string label;
        int pips = 0;
        Color labelColor = Color::White();
    };

    // A stable hash of text, case-insensitive, for colours that never change between runs.
    static uint64_t Hash(std::string_view text);
    // One colour of the calm palette, picked by index (wraps around).
    static Color PaletteColor(uint64_t index);
    static int paletteSize();
    // A darker or lighter shade of a colour (amount -1..1).
    static Color Shade(Color c, float amount);
    // Up to three initials of the last segment of a path: "Img/Icon/BasicGrayBtn" -> "BGB",
    // "Img/Item/1_3" -> "13", "BLD5" -> "B5".
    static std::string Initials(std::string_view path);

    // Draws a token filling the bitmap, with a small margin.
    static void DrawToken(Bitmap& bitmap, const Token& token);
    // The painter used when nothing more specific is registered: a rounded rectangle in a
    // palette colour chosen by the path's hash with the initials on it.
    static void DrawDefault(Bitmap& bitmap, std::string_view path);
    // A panel: rounded rectangle with an outline, corners of `radius` pixels, no label, so it
    // can be nine-sliced with a border of `radius` + outline.
    static void DrawPanel(Bitmap& bitmap, Color color, float radius);
};

} // namespace engine
