#pragma once
// Small pieces that every placeholder picture painter uses: colours written as 0xRRGGBB and
// the registration of a picture that a function paints onto a clear bitmap.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/resources/BitmapPainter.h"

namespace game::art {

inline engine::Color Hex(uint32_t rgb, float alpha = 1) {
    return engine::Color::FromRgba8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                    static_cast<uint8_t>(rgb))
        .WithAlpha(alpha);
}

// Registers the placeholder at `path`: a width x height bitmap, cleared, then painted with
// its width and height.
void RegisterPainter(std::string_view path, int width, int height,
                     std::function<void(engine::BitmapPainter&, float width, float height)> paint);

} // namespace game::art
