/*
 * Paints a generator's views in code and registers them under the paths the header names. Each
 * fixed picture has its own painter and pixel size, while the countdown characters share one
 * painter that reads the character from the end of the requested path. Glyph builds those paths
 * and the shared painter takes them apart again, so the two must agree on the prefix and on the
 * word used for the colon.
 */
#include "game/board/GeneratorArt.h"

#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"
#include "game/data/art/PlaceholderArt.h"

namespace game {

using engine::Bitmap;
using engine::BitmapPainter;
using engine::Color;
using engine::Resources;
using engine::Vec2;

using art::Hex;
using art::RegisterPainter;

namespace {

constexpr std::string_view kGlyphPrefix = "Img/Board/Generator/Glyph/";

void Bar(BitmapPainter& p, float w, float h, Color color) {
    p.FillRoundedRect({0, 0, w, h}, h * 0.45f, color);
}

void Track(BitmapPainter& p, float w, float h) {
    Bar(p, w, h, Hex(0x4A3F38, 0.85f));
}

void Fill(BitmapPainter& p, float w, float h) {
    Bar(p, w, h, Hex(0x5CC95C));
    // The highlight is inset by 4% on both sides: at 96 by 16 it runs from x 3.84 to 92.16. Its
    // radius is half its height, so its ends are fully round.
    p.FillRoundedRect({w * 0.04f, h * 0.15f, w * 0.92f, h * 0.3f}, h * 0.15f, Hex(0xC8F5B8, 0.7f));
}

void Over(BitmapPainter& p, float w, float h) {
    Bar(p, w, h, Hex(0xFFB020));
    p.FillRoundedRect({w * 0.04f, h * 0.15f, w * 0.92f, h * 0.3f}, h * 0.15f, Hex(0xFFF0B0, 0.7f));
}

// A dim veil with a padlock and a small clock: a timed box still to open.
void Lock(BitmapPainter& p, float s, float) {
    p.FillRoundedRect({s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f}, s * 0.14f,
                      Hex(0x2E2622, 0.45f));
    Vec2 c{s * 0.5f, s * 0.52f};
    float r = s * 0.2f;
    p.StrokeCircle({c.x, c.y - r * 0.5f}, r * 0.55f, s * 0.05f, Hex(0xEDE6DA));
    // Drawn after the ring so that it hides the ring's lower part and leaves an arch as the
    // shackle. At size 128 the ring is centred at y 53.76 and the body starts at y 60.16.
    p.FillRoundedRect({c.x - r * 0.9f, c.y - r * 0.25f, r * 1.8f, r * 1.35f}, r * 0.25f,
                      Hex(0xF2C14E));
    p.FillCircle({c.x, c.y + r * 0.35f}, r * 0.2f, Hex(0x6B4B12));
    Vec2 clock{s * 0.76f, s * 0.76f};
    p.FillCircle(clock, s * 0.13f, Hex(0xFFFFFF));
    p.StrokeCircle(clock, s * 0.13f, s * 0.025f, Hex(0x4A3F38));
    p.DrawLine(clock, {clock.x, clock.y - s * 0.08f}, s * 0.025f, Hex(0x4A3F38));
    p.DrawLine(clock, {clock.x + s * 0.06f, clock.y}, s * 0.025f, Hex(0x4A3F38));
}

// A lightning bolt on an orange disc.
void Power(BitmapPainter& p, float s, float) {
    p.FillCircle({s / 2, s / 2}, s * 0.48f, Hex(0x8A3A00));
    p.FillCircle({s / 2, s / 2}, s * 0.42f, Hex(0xFF8A1F));
    p.FillPolygon({{s * 0.56f, s * 0.14f},
                   {s * 0.3f, s * 0.55f},
                   {s * 0.48f, s * 0.55f},
                   {s * 0.42f, s * 0.86f},
                   {s * 0.7f, s * 0.43f},
                   {s * 0.52f, s * 0.43f}},
                  Hex(0xFFF6C8));
}

// A soft warm ring under a generator that can spawn.
void Active(BitmapPainter& p, float s, float) {
    // Five faint discs shrink from 0.5 to 0.34 of the size. They overlap in the middle, so the
    // glow is strongest there and fades in steps towards the rim.
    for (int i = 0; i < 5; ++i) {
        p.FillCircle({s / 2, s / 2}, s * (0.5f - 0.04f * static_cast<float>(i)),
                     Hex(0xFFE27A, 0.12f));
    }
}

void TextBack(BitmapPainter& p, float w, float h) {
    p.FillRoundedRect({0, 0, w, h}, h * 0.45f, Hex(0x2E2622, 0.85f));
}

} // namespace

std::string GeneratorArt::Glyph(char c) {
    // The colon is spelled out as a word in the path; other characters stand for themselves.
    return std::string(kGlyphPrefix) + (c == ':' ? std::string("colon") : std::string(1, c));
}

void GeneratorArt::Register() {
    RegisterPainter(kGaugeTrack, 96, 16, Track);
    RegisterPainter(kGaugeFill, 96, 16, Fill);
    RegisterPainter(kGaugeOver, 96, 16, Over);
    RegisterPainter(kLock, 128, 128, Lock);
    RegisterPainter(kPower, 48, 48, Power);
    RegisterPainter(kActive, 128, 128, Active);
    RegisterPainter(kTextBack, 96, 32, TextBack);
    Resources::Placeholder glyph;
    glyph.width = 16;
    glyph.height = 24;
    glyph.paint = [](std::string_view path, Bitmap& bitmap) {
        // The clamp keeps substr from throwing on a path shorter than the prefix; the name is then
        // empty and the size check below refuses it.
        auto name = path.substr(std::min(path.size(), kGlyphPrefix.size()));
        std::string text = name == "colon" ? ":" : std::string(name);
        if (text.size() != 1) {
            return false;
        }
        BitmapPainter p(bitmap);
        p.Clear(Color::Clear());
        // Fitting to 14 by 22 leaves a one-pixel margin on each side of the 16 by 24 picture. The
        // scale is held to at least 1 when drawing.
        int scale = BitmapPainter::FitTextScale(text, {14, 22});
        p.DrawTextCentered(text, {8, 12}, std::max(1, scale), Color::White());
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kGlyphPrefix), std::move(glyph));
}

} // namespace game
