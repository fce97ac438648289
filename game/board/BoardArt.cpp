/*
 * Paints the board's pictures in code and registers each painter under its resource path. The
 * painters are plain functions that draw into a square bitmap of edge s and give every position
 * and thickness as a fraction of s, so a picture keeps its proportions at another size. Later
 * shapes cover earlier ones, so the order of calls within a painter matters. Lock badges go a
 * separate way: one painter serves a whole path prefix and reads the level to draw from the end of
 * the path.
 */
#include "game/board/BoardArt.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"
#include "game/data/art/ItemPainter.h"
#include "game/data/art/PlaceholderArt.h"

namespace game {

using engine::Bitmap;
using engine::BitmapPainter;
using engine::Color;
using engine::Rect;
using engine::Resources;
using engine::Vec2;

using art::Hex;

namespace {

constexpr std::string_view kLockPrefix = "Img/Board/Lock/";

// A painter that draws every path of its prefix the same way.
void RegisterPainter(std::string_view path, int size, void (*paint)(BitmapPainter&, float)) {
    // Width and height are equal, so the painter gets the width alone and the height is ignored.
    art::RegisterPainter(path, size, size,
                         [paint](BitmapPainter& p, float w, float) { paint(p, w); });
}

// The outline has two corners per point, alternating between the outer and inner radius. With 5
// points the corners are 36 degrees apart: i = 0 lies at -90 degrees, straight up as y grows
// downwards, and i = 1 at -54 degrees on the inner radius.
void Star(BitmapPainter& p, Vec2 c, float outer, float inner, int points, Color color) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = static_cast<float>(i) * engine::math::kPi / static_cast<float>(points) -
                  engine::math::kPi / 2;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.FillPolygon(pts, color);
}

void Cell(BitmapPainter& p, float s) {
    // A margin of 3% on each side (0.03 + 0.94 + 0.03 = 1) leaves a gap between neighbouring
    // cells, about 3 pixels at size 96.
    p.FillRoundedRect({s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f}, s * 0.12f, Hex(0xFFF6E3));
}

void CellPlain(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f}, s * 0.12f, Hex(0x7A6A5C));
    p.StrokeRoundedRect({s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f}, s * 0.1f, s * 0.03f,
                        Hex(0x5E5046));
}

void Panel(BitmapPainter& p, float s) {
    // The darker shape fills the whole bitmap and the lighter one is inset by 1.5%, which leaves a
    // border of about 4 pixels at size 256.
    p.FillRoundedRect({0, 0, s, s}, s * 0.06f, Hex(0xC9A77C));
    p.FillRoundedRect({s * 0.015f, s * 0.015f, s * 0.97f, s * 0.97f}, s * 0.05f, Hex(0xE9D3B0));
}

void Plain(BitmapPainter& p, float s) {
    p.FillRoundedRect({0, 0, s, s}, s * 0.05f, Color::White());
}

void Highlight(BitmapPainter& p, float s) {
    p.StrokeRoundedRect({s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f}, s * 0.14f, s * 0.07f,
                        Hex(0x4CC36A));
}

void MergeGlow(BitmapPainter& p, float s) {
    Vec2 c{s / 2, s / 2};
    // Six faint discs shrink from a radius of 0.5 s to 0.25 s. The centre lies under all six and
    // the outer edge under one, so the glow fades outwards.
    for (int i = 0; i < 6; ++i) {
        p.FillCircle(c, s * (0.5f - 0.05f * static_cast<float>(i)), Hex(0xFFE066, 0.16f));
    }
    p.StrokeRoundedRect({s * 0.05f, s * 0.05f, s * 0.9f, s * 0.9f}, s * 0.14f, s * 0.05f,
                        Hex(0xFFC928));
}

// Four corner brackets, gold on a dark rim, so it reads over any item colour.
void Cursor(BitmapPainter& p, float s) {
    float a = s * 0.06f, b = s * 0.3f, t = s * 0.07f;
    Color rim = Hex(0x3B2A12, 0.8f), gold = Hex(0xFFD23F);
    // The whole dark rim is drawn before any gold, so no rim line covers a gold one. At size 128
    // the gold is about 9 pixels wide and the rim about 14, which shows some 2.7 pixels on each
    // side.
    for (int pass = 0; pass < 2; ++pass) {
        float w = pass == 0 ? t * 1.6f : t;
        Color col = pass == 0 ? rim : gold;
        for (float x0 : {a, s - a}) {
            for (float y0 : {a, s - a}) {
                // The sign turns each arm inwards: from x0 = 0.06 s it runs to 0.36 s, from 0.94 s
                // back to 0.64 s, and the middle of each side stays open.
                float dx = x0 < s / 2 ? b : -b, dy = y0 < s / 2 ? b : -b;
                p.DrawLine({x0, y0}, {x0 + dx, y0}, w, col);
                p.DrawLine({x0, y0}, {x0, y0 + dy}, w, col);
            }
        }
    }
}

void Guide(BitmapPainter& p, float s) {
    p.StrokeCircle({s / 2, s / 2}, s * 0.44f, s * 0.06f, Hex(0x2F9BFF));
    p.StrokeCircle({s / 2, s / 2}, s * 0.36f, s * 0.025f, Hex(0x9CD0FF));
}

// A taped cardboard crate with a question mark: what is inside stays hidden until it opens.
void BoxCover(BitmapPainter& p, float s) {
    Rect body{s * 0.08f, s * 0.12f, s * 0.84f, s * 0.8f};
    p.FillRoundedRect(body, s * 0.08f, Hex(0xB9804A));
    p.StrokeRoundedRect(body, s * 0.08f, s * 0.035f, Hex(0x6E4522));
    p.FillRect({s * 0.08f, s * 0.3f, s * 0.84f, s * 0.06f}, Hex(0x8E5C30));
    p.FillRect({s * 0.44f, s * 0.12f, s * 0.12f, s * 0.8f}, Hex(0xE8C48C));
    p.FillCircle({s * 0.5f, s * 0.62f}, s * 0.17f, Hex(0xFFF3DA));
    // Text scales are whole numbers: 128 / 26 is cut to 4. The lower bound of 1 keeps the mark
    // from vanishing on a bitmap smaller than 26 pixels.
    p.DrawTextCentered("?", {s * 0.5f, s * 0.62f}, std::max(1, static_cast<int>(s / 26)),
                       Hex(0x6E4522));
}

// Pale ice over the item with a snowflake in the corner.
void Frost(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f}, s * 0.16f,
                      Hex(0xBFE8FF, 0.45f));
    p.StrokeRoundedRect({s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f}, s * 0.16f, s * 0.04f,
                        Hex(0xE8F7FF, 0.95f));
    Vec2 c{s * 0.76f, s * 0.24f};
    float r = s * 0.14f;
    // A darker disc, wider than the flake (0.175 s against 0.14 s), keeps the white lines readable
    // on the pale ice.
    p.FillCircle(c, r * 1.25f, Hex(0x5AB6E8, 0.9f));
    // Three full diameters, 60 degrees apart, make the six arms.
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * engine::math::kPi / 3;
        Vec2 d{r * std::cos(a), r * std::sin(a)};
        p.DrawLine({c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}, s * 0.03f, Color::White());
    }
}

void LastValue(BitmapPainter& p, float s) {
    // The larger dark star goes first, so that it shows as an outline around the gold one.
    Star(p, {s / 2, s / 2}, s * 0.46f, s * 0.2f, 5, Hex(0x8A5A00));
    Star(p, {s / 2, s / 2}, s * 0.38f, s * 0.16f, 5, Hex(0xFFCC33));
}

void Burst(BitmapPainter& p, float s) {
    Star(p, {s / 2, s / 2}, s * 0.5f, s * 0.22f, 8, Hex(0xFFF2A8, 0.85f));
    p.FillCircle({s / 2, s / 2}, s * 0.18f, Hex(0xFFFFFF, 0.9f));
}

void Ad(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * 0.1f, s * 0.22f, s * 0.8f, s * 0.56f}, s * 0.12f, Hex(0xE0433A));
    p.FillPolygon({{s * 0.42f, s * 0.36f}, {s * 0.42f, s * 0.64f}, {s * 0.66f, s * 0.5f}},
                  Color::White());
}

// The expansion row's button: a padlock and a plus on a green pill.
void Expand(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * 0.04f, s * 0.2f, s * 0.92f, s * 0.6f}, s * 0.2f, Hex(0x3FA34D));
    p.StrokeRoundedRect({s * 0.04f, s * 0.2f, s * 0.92f, s * 0.6f}, s * 0.2f, s * 0.03f,
                        Hex(0x236B2C));
    Vec2 c{s * 0.33f, s * 0.53f};
    float r = s * 0.15f;
    // The shackle's ring reaches down to c.y + 0.1 r and the body starts at c.y - 0.2 r, so the
    // body, drawn after it, hides the ring's lower part.
    p.StrokeCircle({c.x, c.y - r * 0.45f}, r * 0.55f, s * 0.04f, Hex(0xD9D2C5));
    p.FillRoundedRect({c.x - r * 0.85f, c.y - r * 0.2f, r * 1.7f, r * 1.25f}, r * 0.25f,
                      Hex(0xF2C14E));
    p.FillCircle({c.x, c.y + r * 0.35f}, r * 0.2f, Hex(0x6B4B12));
    p.DrawLine({s * 0.66f, s * 0.38f}, {s * 0.66f, s * 0.62f}, s * 0.07f, Color::White());
    p.DrawLine({s * 0.54f, s * 0.5f}, {s * 0.78f, s * 0.5f}, s * 0.07f, Color::White());
}

// A darkened cell with a padlock and, below it, the level that opens the cell.
void LockBadgeOf(BitmapPainter& p, float s, int level) {
    p.FillRoundedRect({s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f}, s * 0.12f,
                      Hex(0x4A3F38, 0.82f));
    // With a level to show, the padlock moves up to make room for the number plate, which starts
    // at 0.62 s. Without one it sits in the centre.
    Vec2 c{s * 0.5f, level > 0 ? s * 0.38f : s * 0.5f};
    float r = s * 0.2f;
    p.StrokeCircle({c.x, c.y - r * 0.45f}, r * 0.55f, s * 0.05f, Hex(0xD9D2C5));
    p.FillRoundedRect({c.x - r * 0.85f, c.y - r * 0.2f, r * 1.7f, r * 1.25f}, r * 0.25f,
                      Hex(0xF2C14E));
    p.FillCircle({c.x, c.y + r * 0.35f}, r * 0.2f, Hex(0x6B4B12));
    if (level > 0) {
        auto text = std::to_string(level);
        p.FillRoundedRect({s * 0.22f, s * 0.62f, s * 0.56f, s * 0.28f}, s * 0.1f, Hex(0xFFF6E3));
        // The text is fitted to a box a little smaller than the plate (0.46 by 0.22 against 0.56
        // by 0.28), so longer numbers get a smaller scale instead of running over the edge.
        int scale = BitmapPainter::FitTextScale(text, {s * 0.46f, s * 0.22f});
        p.DrawTextCentered(text, {s * 0.5f, s * 0.765f}, std::max(1, scale), Hex(0x4A3F38));
    }
}

} // namespace

std::string BoardArt::LockBadge(int level) {
    // Level 12 gives "Img/Board/Lock/12". The painter in Register parses the number back out of
    // this path, so the two must change together.
    return std::string(kLockPrefix) + std::to_string(level);
}

void BoardArt::Register() {
    RegisterPainter(kCell, 96, Cell);
    RegisterPainter(kCellPlain, 96, CellPlain);
    RegisterPainter(kPanel, 256, Panel);
    RegisterPainter(kPlain, 128, Plain);
    RegisterPainter(kHighlight, 96, Highlight);
    RegisterPainter(kMergeGlow, 96, MergeGlow);
    RegisterPainter(kCursor, 128, Cursor);
    RegisterPainter(kGuide, 96, Guide);
    RegisterPainter(kBoxCover, 128, BoxCover);
    RegisterPainter(kFrost, 128, Frost);
    RegisterPainter(kLastValue, 48, LastValue);
    RegisterPainter(kBurst, 128, Burst);
    RegisterPainter(kAd, 48, Ad);
    RegisterPainter(kExpand, 128, Expand);
    // Registered directly rather than through RegisterPainter, because this painter needs the path
    // it was asked for.
    Resources::Placeholder lock;
    lock.width = 96;
    lock.height = 96;
    lock.paint = [](std::string_view path, Bitmap& bitmap) {
        // The min keeps substr from throwing when the path is shorter than the prefix; the number
        // is then empty and fails to parse.
        auto number = path.substr(std::min(path.size(), kLockPrefix.size()));
        int level = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
        // from_chars stops at the first character that is no digit, so "12a" parses as 12 without
        // an error. Comparing end as well rejects it, and the bitmap is left untouched.
        if (ec != std::errc() || end != number.data() + number.size()) {
            return false;
        }
        BitmapPainter p(bitmap);
        p.Clear(Color::Clear());
        LockBadgeOf(p, static_cast<float>(bitmap.width), level);
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kLockPrefix), std::move(lock));
}

} // namespace game
