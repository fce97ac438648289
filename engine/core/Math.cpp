/*
 * Converts colours between HTML text, floats and packed 32-bit values.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

// On failure out keeps its old value, as it is written only after every digit has parsed.
bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || text[0] != '#') {
        return false;
    }
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) {
        return false;
    }
    // Alpha starts at 255, so the six-digit form is opaque.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        parts[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromRgba8(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// Clamps, then rounds to nearest by adding a half: (1, 0.8, 0, 0.5) becomes 0xFFCC0080, with red
// in the top byte.
uint32_t Color::ToRgba8() const {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

} // namespace engine
