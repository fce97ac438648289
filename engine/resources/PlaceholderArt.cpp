#include "engine/resources/PlaceholderArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/resources/BitmapPainter.h"

namespace engine {

namespace {

// Soft, well separated hues that stay readable under white labels.
constexpr uint32_t kPalette[] = {
    0x5B8DEFFF, // blue
    0xE9765BFF, // coral
    0x4FB386FF, // green
    0xB57EDCFF, // violet
    0xE8B04BFF, // amber
    0x4BB5C9FF, // teal
    0xE36F9BFF, // rose
    0x8E9B5BFF, // olive
    0x7C87D9FF, // periwinkle
    0xC98C5BFF, // tan
    0x5BA3A0FF, // sea
    0xA66B6BFF, // brick
};

// Each cast keeps only the low byte, so 0x5B8DEFFF splits into 0x5B, 0x8D, 0xEF and 0xFF as red,
// green, blue and alpha.
Color FromHex(uint32_t v) {
    return Color::FromRgba8(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// Alternates outer and inner vertices, starting at -90 degrees, which points up because y runs
// down. Five points give ten vertices, 36 degrees apart.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = -math::kPi / 2 + static_cast<float>(i) * math::kPi / static_cast<float>(points);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

} // namespace

uint64_t PlaceholderArt::Hash(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (char ch : text) {
        // Going through unsigned char matters because std::tolower is undefined for negative
        // values, which bytes above 127 can be in a signed char.
        h ^= static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(ch)));
        // Unsigned overflow simply wraps. The constants decide which palette colour a path gets,
        // so changing either one recolours the generated art.
        h *= 1099511628211ull;
    }
    return h;
}

int PlaceholderArt::paletteSize() {
    return static_cast<int>(std::size(kPalette));
}

Color PlaceholderArt::PaletteColor(uint64_t index) {
    // The modulo makes a full 64-bit hash a valid index: with twelve entries, 14 picks entry 2.
    // Adding or removing an entry changes the divisor and so reassigns colours throughout.
    return FromHex(kPalette[index % std::size(kPalette)]);
}

// The sign of amount picks black or white and its size is how far to move towards it. The original
// alpha is put back at the end, so shading never alters translucency.
Color PlaceholderArt::Shade(Color c, float amount) {
    Color target = amount < 0 ? Color::Black() : Color::White();
    Color out = Color::Lerp(c, target, std::fabs(amount));
    out.a = c.a;
    return out;
}

std::string PlaceholderArt::Initials(std::string_view path) {
    auto slash = path.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, so "a.b.png" becomes "a". A dot in first place is kept, since cutting
    // there would leave no name.
    if (auto dot = last.find('.'); dot != std::string_view::npos && dot > 0) {
        last = last.substr(0, dot);
    }
    std::string out;
    bool prevLower = false, prevDigit = false, inPart = false;
    for (char ch : last) {
        auto u = static_cast<unsigned char>(ch);
        bool alpha = std::isalpha(u) != 0, digit = std::isdigit(u) != 0;
        if (!alpha && !digit) {
            // A separator clears all three flags, so the next letter or digit starts a new part
            // whatever came before it.
            inPart = false;
            prevLower = prevDigit = false;
            continue;
        }
        bool upper = std::isupper(u) != 0;
        // A part starts after a separator, at a lower-to-upper step and where letters and
        // digits meet; digits keep every digit so levels read whole.
        bool starts = !inPart || (upper && prevLower) || (digit != prevDigit);
        if (starts || digit) {
            out.push_back(static_cast<char>(std::toupper(u)));
        }
        inPart = true;
        prevLower = alpha && !upper;
        prevDigit = digit;
        // The limit also cuts long numbers: "Level1234" becomes "L12".
        if (out.size() >= 3) {
            break;
        }
    }
    // Reached by a path ending in a slash or a last segment without letters or digits.
    return out.empty() ? std::string("?") : out;
}

void PlaceholderArt::DrawPanel(Bitmap& bitmap, Color color, float radius) {
    BitmapPainter p(bitmap);
    float w = static_cast<float>(bitmap.width), h = static_cast<float>(bitmap.height);
    Rect r{0, 0, w, h};
    p.FillRoundedRect(r, radius, color);
    // The outline goes over the fill and lies inside the edge, so it is not clipped at the
    // bitmap's border. It is never thinner than two pixels.
    p.StrokeRoundedRect(r, radius, std::max(2.f, radius * 0.15f), Shade(color, -0.3f));
}

void PlaceholderArt::DrawDefault(Bitmap& bitmap, std::string_view path) {
    Token t;
    t.shape = Shape::RoundedSquare;
    // The colour comes from the whole path but the label only from its last segment, so equal
    // names in different folders can still differ in colour.
    t.color = PaletteColor(Hash(path));
    t.label = Initials(path);
    DrawToken(bitmap, t);
}

// Measures hang on the shorter side s: a 128x128 bitmap has a margin of 7.68, a box 112.64 wide
// and a line of 5.12. The bitmap is not cleared first, so pixels the shapes miss keep their
// content.
void PlaceholderArt::DrawToken(Bitmap& bitmap, const Token& token) {
    BitmapPainter p(bitmap);
    float w = static_cast<float>(bitmap.width), h = static_cast<float>(bitmap.height);
    float s = std::min(w, h);
    float margin = std::max(1.f, s * 0.06f);
    Rect box{margin, margin, w - margin * 2, h - margin * 2};
    Vec2 c = box.center();
    float rad = std::min(box.width, box.height) / 2;
    float line = std::max(1.5f, s * 0.04f);
    Color fill = token.color;
    Color dark = Shade(fill, -0.35f);
    Color light = Shade(fill, 0.45f);
    // Each shape moves this to where text fits on it. Lock, Gem and Bolt empty it, which drops the
    // label even if the token has one.
    Rect labelBox = box;

    switch (token.shape) {
    case Shape::Circle:
        p.FillCircle(c, rad, fill);
        p.StrokeCircle(c, rad, line, dark);
        labelBox = {c.x - rad * 0.7f, c.y - rad * 0.5f, rad * 1.4f, rad};
        break;
    case Shape::RoundedSquare:
        p.FillRoundedRect(box, s * 0.18f, fill);
        p.StrokeRoundedRect(box, s * 0.18f, line, dark);
        p.FillRoundedRect(
            {box.x + line * 2, box.y + line * 2, box.width - line * 4, box.height * 0.18f},
            s * 0.06f, light.WithAlpha(0.5f));
        labelBox = {box.x + box.width * 0.15f, box.y + box.height * 0.28f, box.width * 0.7f,
                    box.height * 0.44f};
        break;
    case Shape::Box: {
        Rect body{box.x, box.y + box.height * 0.22f, box.width, box.height * 0.78f};
        // The lid overhangs the body by half a margin on each side, so it stays inside the bitmap.
        // It is drawn after the body to cover the body's top edge.
        Rect lid{box.x - margin * 0.5f, box.y + box.height * 0.1f, box.width + margin,
                 box.height * 0.24f};
        p.FillRoundedRect(body, s * 0.05f, fill);
        p.StrokeRoundedRect(body, s * 0.05f, line, dark);
        p.FillRoundedRect(lid, s * 0.05f, Shade(fill, 0.15f));
        p.StrokeRoundedRect(lid, s * 0.05f, line, dark);
        Color ribbon = Shade(fill, -0.5f);
        p.FillRect({c.x - s * 0.06f, lid.y, s * 0.12f, body.yMax() - lid.y}, ribbon);
        p.FillCircle({c.x - s * 0.1f, lid.y - s * 0.02f}, s * 0.07f, ribbon);
        p.FillCircle({c.x + s * 0.1f, lid.y - s * 0.02f}, s * 0.07f, ribbon);
        labelBox = {body.x + body.width * 0.1f, body.y + body.height * 0.3f, body.width * 0.8f,
                    body.height * 0.45f};
        break;
    }
    case Shape::Bubble:
        p.FillCircle(c, rad, fill.WithAlpha(0.35f));
        p.StrokeCircle(c, rad, line * 1.5f, light.WithAlpha(0.9f));
        p.FillEllipse({c.x - rad * 0.4f, c.y - rad * 0.45f}, {rad * 0.22f, rad * 0.13f},
                      Color::White().WithAlpha(0.85f));
        labelBox = {c.x - rad * 0.6f, c.y - rad * 0.4f, rad * 1.2f, rad * 0.8f};
        break;
    case Shape::Lock: {
        Rect body{box.x + box.width * 0.12f, c.y - box.height * 0.05f, box.width * 0.76f,
                  box.height * 0.55f};
        // The shackle is a full ring centred on the body's top edge; the body drawn next hides its
        // lower half.
        p.StrokeCircle({c.x, body.y}, box.width * 0.26f, box.width * 0.1f, Shade(fill, -0.2f));
        p.FillRoundedRect(body, s * 0.08f, fill);
        p.StrokeRoundedRect(body, s * 0.08f, line, dark);
        p.FillCircle({c.x, body.y + body.height * 0.42f}, s * 0.06f, dark);
        p.FillRect({c.x - s * 0.025f, body.y + body.height * 0.42f, s * 0.05f, body.height * 0.3f},
                   dark);
        labelBox = {};
        break;
    }
    case Shape::Coin:
        p.FillCircle(c, rad, fill);
        p.StrokeCircle(c, rad, line, dark);
        p.StrokeCircle(c, rad * 0.78f, line * 0.8f, light);
        labelBox = {c.x - rad * 0.55f, c.y - rad * 0.45f, rad * 1.1f, rad * 0.9f};
        break;
    case Shape::Gem: {
        // The order matters because the facet and the dividing line below reuse the points by
        // index: 0 and 1 are the top corners, 2 and 4 the widest points, 3 the tip.
        std::vector<Vec2> pts{{box.x + box.width * 0.22f, box.y + box.height * 0.12f},
                              {box.xMax() - box.width * 0.22f, box.y + box.height * 0.12f},
                              {box.xMax(), box.y + box.height * 0.38f},
                              {c.x, box.yMax()},
                              {box.x, box.y + box.height * 0.38f}};
        p.FillPolygon(pts, fill);
        p.FillPolygon({pts[0], pts[1], {c.x, box.y + box.height * 0.38f}}, light.WithAlpha(0.6f));
        p.DrawLine(pts[4], pts[2], line * 0.7f, dark);
        labelBox = {};
        break;
    }
    case Shape::Bolt: {
        // The second three points mirror the first three through the centre, so the bolt looks the
        // same after a half turn.
        std::vector<Vec2> pts{{c.x + box.width * 0.12f, box.y},
                              {box.x + box.width * 0.18f, c.y + box.height * 0.06f},
                              {c.x, c.y + box.height * 0.06f},
                              {c.x - box.width * 0.12f, box.yMax()},
                              {box.xMax() - box.width * 0.18f, c.y - box.height * 0.06f},
                              {c.x, c.y - box.height * 0.06f}};
        p.FillPolygon(pts, fill);
        labelBox = {};
        break;
    }
    case Shape::Star:
        p.FillPolygon(StarPoints(c, rad, rad * 0.45f, 5), fill);
        labelBox = {c.x - rad * 0.35f, c.y - rad * 0.2f, rad * 0.7f, rad * 0.5f};
        break;
    case Shape::Heart: {
        // Two circles form the lobes and a triangle the tip. They overlap, so the joins stay
        // invisible only with an opaque fill.
        float r = rad * 0.52f;
        p.FillCircle({c.x - r * 0.9f, c.y - r * 0.45f}, r, fill);
        p.FillCircle({c.x + r * 0.9f, c.y - r * 0.45f}, r, fill);
        p.FillPolygon({{c.x - r * 1.85f, c.y - r * 0.2f},
                       {c.x + r * 1.85f, c.y - r * 0.2f},
                       {c.x, box.yMax()}},
                      fill);
        labelBox = {c.x - rad * 0.5f, c.y - rad * 0.5f, rad, rad * 0.7f};
        break;
    }
    case Shape::Panel:
        // Fills the bitmap edge to edge without the margin, as nine-slicing needs the corners at
        // the bitmap's own corners.
        DrawPanel(bitmap, fill, s * 0.18f);
        labelBox = {box.x + box.width * 0.15f, box.y + box.height * 0.3f, box.width * 0.7f,
                    box.height * 0.4f};
        break;
    }

    if (!token.label.empty() && labelBox.width > 0 && labelBox.height > 0) {
        int scale = BitmapPainter::FitTextScale(token.label, labelBox.size());
        // A one-dot shadow keeps a light label readable on a light fill.
        Vec2 lc = labelBox.center();
        // The shadow goes down first so the label covers it. The offset is half a font dot each
        // way, 3 pixels at scale 6.
        p.DrawTextCentered(
            token.label,
            {lc.x + static_cast<float>(scale) * 0.5f, lc.y + static_cast<float>(scale) * 0.5f},
            scale, Color::Black().WithAlpha(0.35f));
        p.DrawTextCentered(token.label, lc, scale, token.labelColor);
    }

    if (token.pips > 0) {
        int n = std::min(token.pips, 10);
        // Pips sit 2.6 radii apart, so n of them span less than 3n radii, and limiting the radius
        // to box.width / 3n keeps the row inside the box. On tiny bitmaps the minimum of 1.5 takes
        // over.
        float pr = std::max(1.5f, std::min(s * 0.05f, box.width / static_cast<float>(n * 3)));
        float gap = pr * 2.6f;
        float total = gap * static_cast<float>(n - 1);
        float y = box.yMax() - pr * 1.8f;
        for (int i = 0; i < n; ++i) {
            Vec2 pc{c.x - total / 2 + gap * static_cast<float>(i), y};
            // A translucent dark disc one pixel larger forms a rim, so white pips stand out on
            // light fills.
            p.FillCircle(pc, pr + 1, Color::Black().WithAlpha(0.45f));
            p.FillCircle(pc, pr, Color::White());
        }
    }
}

} // namespace engine
