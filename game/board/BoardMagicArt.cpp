/*
 * Draws the placeholder pictures in code and builds labels out of character sprites. Register ties
 * two fixed paths to painters and one path prefix to a shared glyph painter. SetLabel asks Glyph
 * for a path per character, and the painter turns that path back into the character, so GlyphName
 * and GlyphChar must stay exact inverses.
 */
#include "game/board/BoardMagicArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteRenderer.h"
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

constexpr std::string_view kGlyphPrefix = "Img/Board/Magic/Glyph/";

void GaugeBack(BitmapPainter& p, float w, float h) {
    p.FillRoundedRect({1, 1, w - 2, h - 2}, h * 0.45f, Hex(0x4B2A6B, 0.88f));
    p.StrokeRoundedRect({1, 1, w - 2, h - 2}, h * 0.45f, 2, Hex(0xE6C9FF));
}

// Draws two four-pointed stars, one over the other. Eight points, 45 degrees apart, alternate
// between the outer and inner radius; at a width of 96 the back star uses 48 and about 11.5. Its
// tips lie on the diagonals, those of the smaller front star on the axes.
void Sparkle(BitmapPainter& p, float w, float h) {
    Vec2 c{w / 2, h / 2};
    for (int ring = 0; ring < 2; ++ring) {
        std::vector<Vec2> pts;
        float outer = w * (ring == 0 ? 0.5f : 0.3f);
        float inner = w * (ring == 0 ? 0.12f : 0.08f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * engine::math::kPi / 4 +
                      (ring == 0 ? 0 : engine::math::kPi / 4);
            float r = i % 2 == 0 ? outer : inner;
            pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        p.FillPolygon(pts, ring == 0 ? Hex(0xC98BFF, 0.9f) : Hex(0xFFF4B8, 0.95f));
    }
    p.FillCircle(c, w * 0.08f, Color::White());
}

// The file name of a label character.
std::string GlyphName(char c) {
    switch (c) {
    case '/':
        return "slash";
    case '+':
        return "plus";
    case '.':
        return "dot";
    default:
        return std::string(1, c);
    }
}

char GlyphChar(std::string_view name) {
    if (name == "slash") {
        return '/';
    }
    if (name == "plus") {
        return '+';
    }
    if (name == "dot") {
        return '.';
    }
    // An empty or longer unknown name gives the null character, which makes the glyph painter
    // refuse the path.
    return name.size() == 1 ? name[0] : '\0';
}

} // namespace

std::string BoardMagicArt::Glyph(char c) {
    return std::string(kGlyphPrefix) + GlyphName(c);
}

void BoardMagicArt::SetLabel(engine::GameObject& holder, std::string_view text, float glyphWidth,
                             float glyphHeight, int order) {
    auto& t = holder.transform();
    // Counts down so that a child leaving the list does not shift those still to visit. Each old
    // glyph is hidden before it is destroyed, so it cannot show beside the new label.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        auto& old = t.GetChild(i)->gameObject();
        old.SetActive(false);
        engine::GameObject::Destroy(&old);
    }
    // Five characters 0.1 wide start at -0.2 and end at 0.2. With an empty text the loop does not
    // run and x goes unused.
    float x = -glyphWidth * static_cast<float>(text.size() - 1) / 2;
    for (char c : text) {
        auto* glyph = engine::GameObject::Create("glyph", &t);
        glyph->transform().SetLocalPosition({x, 0, -0.001f});
        auto* sprite = glyph->AddComponent<engine::SpriteRenderer>(Resources::Load(Glyph(c)));
        sprite->SetSize({glyphWidth, glyphHeight});
        sprite->SetSortingOrder(order);
        x += glyphWidth;
    }
}

void BoardMagicArt::Register() {
    RegisterPainter(kGaugeBack, 96, 32, GaugeBack);
    RegisterPainter(kSparkle, 96, 96, Sparkle);
    Resources::Placeholder glyph;
    glyph.width = 16;
    glyph.height = 24;
    glyph.paint = [](std::string_view path, Bitmap& bitmap) {
        // The min keeps substr from throwing on a path shorter than the prefix.
        char c = GlyphChar(path.substr(std::min(path.size(), kGlyphPrefix.size())));
        if (c == '\0') {
            return false;
        }
        BitmapPainter p(bitmap);
        p.Clear(Color::Clear());
        std::string text(1, c);
        int scale = BitmapPainter::FitTextScale(text, {14, 22});
        // A dark rim first, so the white label reads on any item.
        for (Vec2 d : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}}) {
            p.DrawTextCentered(text, {8 + d.x, 12 + d.y}, std::max(1, scale), Hex(0x3A1F52));
        }
        p.DrawTextCentered(text, {8, 12}, std::max(1, scale), Color::White());
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kGlyphPrefix), std::move(glyph));
}

} // namespace game
