/*
 * Draws an ItemLook into a bitmap from circles, polygons, lines and text, so one look works at
 * different picture sizes. Paint lays out each frame in fractions of the bitmap's shorter side and
 * calls DrawGlyph for chain symbols and DrawIcon for pictures with fixed colours. Shapes go down
 * back to front and later ones cover earlier ones, so the order of calls is part of the drawing.
 * After the frame come the greying and padlock of a closed item, and last the level badge. y grows
 * downwards, so c.y - r is the top of a shape.
 */
#include "game/data/art/ItemPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/BitmapPainter.h"
#include "engine/resources/PlaceholderArt.h"

namespace game {

using engine::BitmapPainter;
using engine::Color;
using engine::PlaceholderArt;
using engine::Rect;
using engine::Vec2;
using Icon = ItemLook::Icon;
using Frame = ItemLook::Frame;

namespace {

// Splits 0xRRGGBB: the casts keep the low eight bits of each shift, so 0xF2C14E becomes 242, 193,
// 78.
Color Hex(uint32_t rgb) {
    return Color::FromRgba8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb));
}

// The outline shade for a fill; taking it from the fill keeps outlines in tune with any chain
// colour.
Color Dark(Color c) {
    return PlaceholderArt::Shade(c, -0.35f);
}

Color Light(Color c, float amount = 0.45f) {
    return PlaceholderArt::Shade(c, amount);
}

// Corners lie at equal angles on a circle of radius r. Because y grows downwards they run
// clockwise on screen, and a start angle of -pi/2 puts the first one at the top: four corners from
// angle 0 go right, bottom, left, top.
std::vector<Vec2> Regular(Vec2 c, float r, int corners, float startAngle) {
    std::vector<Vec2> out;
    for (int i = 0; i < corners; ++i) {
        float a = startAngle +
                  static_cast<float>(i) * 2 * engine::math::kPi / static_cast<float>(corners);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Tips and notches alternate, so there are twice as many corners as points. With 5 points the step
// is 36 degrees, and the first corner is a tip pointing straight up.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = -engine::math::kPi / 2 +
                  static_cast<float>(i) * engine::math::kPi / static_cast<float>(points);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

void StrokePolygon(BitmapPainter& p, const std::vector<Vec2>& pts, float thickness, Color color) {
    for (size_t i = 0; i < pts.size(); ++i) {
        // The remainder joins the last point back to the first. An empty list skips the loop, so
        // there is no division by zero.
        p.DrawLine(pts[i], pts[(i + 1) % pts.size()], thickness, color);
    }
}

void OutlinedPolygon(BitmapPainter& p, const std::vector<Vec2>& pts, Color fill, float line) {
    // The fill goes first; drawn second, it would cover the inner part of the outline.
    p.FillPolygon(pts, fill);
    StrokePolygon(p, pts, line, Dark(fill));
}

// The fixed colours of icons, so a coin is gold wherever it shows.
Color IconColor(Icon icon) {
    // There is no default label, so a compiler that warns about unhandled enum values points at a
    // newly added icon; without a case it would come out white.
    switch (icon) {
    case Icon::Coin:
        return Hex(0xF2C14E);
    case Icon::Gem:
        return Hex(0x4FC3F7);
    case Icon::Bolt:
        return Hex(0x67C95A);
    case Icon::Star:
        return Hex(0xFFB638);
    case Icon::Exp:
        return Hex(0x8F6BD8);
    case Icon::Battery:
        return Hex(0x5CB85C);
    case Icon::Wand:
        return Hex(0x6B4FA0);
    case Icon::Scissors:
        return Hex(0xE5534B);
    case Icon::Card:
        return Hex(0xD94A7A);
    case Icon::Key:
        return Hex(0xE0A93B);
    case Icon::Dart:
        return Hex(0xE5534B);
    case Icon::Pot:
        return Hex(0x3FA7A0);
    case Icon::Order:
        return Hex(0xC99A5B);
    case Icon::Gift:
        return Hex(0xE36F6F);
    case Icon::Flag:
        return Hex(0xF08A3C);
    case Icon::Bubble:
        return Hex(0x8FD3F4);
    case Icon::Lock:
        return Hex(0xE0A93B);
    case Icon::None:
        break;
    }
    return Color::White();
}

// A four-pointed star; the small inner radius, about a third of the outer, gives it its thin rays.
void Sparkle(BitmapPainter& p, Vec2 c, float r, Color color) {
    p.FillPolygon(StarPoints(c, r, r * 0.32f, 4), color);
}

// Grey and dim everything drawn so far: a closed item is there but not usable yet.
void Grey(engine::Bitmap& bitmap) {
    for (auto& px : bitmap.pixels) {
        // Pixels are packed with red in the top byte and alpha in the lowest.
        float r = static_cast<float>((px >> 24) & 0xFF), g = static_cast<float>((px >> 16) & 0xFF),
              b = static_cast<float>((px >> 8) & 0xFF);
        // The weights add up to 1, so a neutral grey keeps its brightness at this step.
        float grey = 0.3f * r + 0.59f * g + 0.11f * b;
        auto mix = [&](float v) {
            // Keeps 30% of the channel, takes 70% from the grey and dims the sum to 80%. Pure red
            // (255, 0, 0) has a grey of 76.5, so its red becomes (76.5 + 53.55) * 0.8, about 104,
            // and its green and blue about 42.
            return static_cast<uint32_t>(std::clamp((v * 0.3f + grey * 0.7f) * 0.8f, 0.f, 255.f));
        };
        // Alpha is carried over unchanged, so the transparent surround of the picture stays
        // transparent.
        px = (mix(r) << 24) | (mix(g) << 16) | (mix(b) << 8) | (px & 0xFF);
    }
}

} // namespace

// Draws inside roughly radius r around c. The crescent and the flower get their hollows by
// painting over in background, not by clearing pixels, so the caller must pass the colour that
// already lies under the glyph.
void ItemPainter::DrawGlyph(BitmapPainter& p, int glyph, Vec2 c, float r, Color color,
                            Color background) {
    // The second remainder brings negative indices into range: with a count of 12, -1 % 12 is -1
    // in C++, and adding 12 gives 11.
    int g = ((glyph % kGlyphCount) + kGlyphCount) % kGlyphCount;
    switch (g) {
    case 0: // ring
        p.StrokeCircle(c, r * 0.82f, r * 0.34f, color);
        break;
    case 1: // triangle
        p.FillPolygon({{c.x, c.y - r},
                       {c.x + r * 0.95f, c.y + r * 0.72f},
                       {c.x - r * 0.95f, c.y + r * 0.72f}},
                      color);
        break;
    case 2: // square
        p.FillRoundedRect({c.x - r * 0.72f, c.y - r * 0.72f, r * 1.44f, r * 1.44f}, r * 0.15f,
                          color);
        break;
    case 3: // diamond
        p.FillPolygon(
            {{c.x, c.y - r}, {c.x + r * 0.72f, c.y}, {c.x, c.y + r}, {c.x - r * 0.72f, c.y}},
            color);
        break;
    case 4: // cloud; a star would read as the star currency
        // Three overlapping puffs; the rounded bar at the end closes the gaps between them and
        // gives the cloud a flat base.
        p.FillCircle({c.x - r * 0.45f, c.y + r * 0.12f}, r * 0.42f, color);
        p.FillCircle({c.x + r * 0.48f, c.y + r * 0.12f}, r * 0.4f, color);
        p.FillCircle({c.x + r * 0.02f, c.y - r * 0.22f}, r * 0.55f, color);
        p.FillRoundedRect({c.x - r * 0.85f, c.y + r * 0.05f, r * 1.72f, r * 0.48f}, r * 0.22f,
                          color);
        break;
    case 5: { // heart
        // Two lobes and a triangle down to the tip. For r = 20, h is 10: the lobes reach 19 to
        // each side, and the triangle's upper corners sit at 18.3, just inside the lobes, so no
        // step shows where they join.
        float h = r * 0.5f;
        p.FillCircle({c.x - h * 0.9f, c.y - h * 0.5f}, h, color);
        p.FillCircle({c.x + h * 0.9f, c.y - h * 0.5f}, h, color);
        p.FillPolygon({{c.x - h * 1.83f, c.y - h * 0.25f},
                       {c.x + h * 1.83f, c.y - h * 0.25f},
                       {c.x, c.y + r * 0.95f}},
                      color);
        break;
    }
    case 6: // plus
        p.FillRoundedRect({c.x - r * 0.27f, c.y - r * 0.9f, r * 0.54f, r * 1.8f}, r * 0.1f, color);
        p.FillRoundedRect({c.x - r * 0.9f, c.y - r * 0.27f, r * 1.8f, r * 0.54f}, r * 0.1f, color);
        break;
    case 7: // hexagon
        // Start angle 0 puts corners at the far left and right, so the top and bottom edges are
        // flat.
        p.FillPolygon(Regular(c, r * 0.92f, 6, 0), color);
        break;
    case 8: // crescent
        p.FillCircle(c, r * 0.88f, color);
        // The bite is centred about 0.5r away and has a radius of 0.7r, so it reaches about 1.2r
        // from c, past the 0.88r disc. It therefore also paints background beside the glyph, which
        // shows if that colour differs from the surroundings.
        p.FillCircle({c.x + r * 0.42f, c.y - r * 0.28f}, r * 0.7f, background);
        break;
    case 9: // drop
        p.FillCircle({c.x, c.y + r * 0.3f}, r * 0.62f, color);
        // The base of the point is a little narrower than the disc at that height (0.56r against
        // about 0.58r), so its corners stay hidden in the round part.
        p.FillPolygon({{c.x, c.y - r},
                       {c.x + r * 0.56f, c.y + r * 0.08f},
                       {c.x - r * 0.56f, c.y + r * 0.08f}},
                      color);
        break;
    case 10: // flower
        // Five petals, the first at the top; neighbours overlap, and the middle is then painted
        // over in background.
        for (const Vec2& petal : Regular(c, r * 0.56f, 5, -engine::math::kPi / 2)) {
            p.FillCircle(petal, r * 0.4f, color);
        }
        p.FillCircle(c, r * 0.24f, background);
        break;
    // Takes whatever index has no case above, so raising kGlyphCount without adding cases would
    // draw this shape for the new indices too.
    default: // hourglass
        p.FillPolygon({{c.x - r * 0.8f, c.y - r * 0.9f},
                       {c.x + r * 0.8f, c.y - r * 0.9f},
                       {c.x + r * 0.08f, c.y},
                       {c.x + r * 0.8f, c.y + r * 0.9f},
                       {c.x - r * 0.8f, c.y + r * 0.9f},
                       {c.x - r * 0.08f, c.y}},
                      color);
        break;
    }
}

// Icons use their own fixed colours, not the chain's. Most parts are given as multiples of r, so
// an icon scales as a whole; a few details may reach slightly past r.
void ItemPainter::DrawIcon(BitmapPainter& p, Icon icon, Vec2 c, float r) {
    Color col = IconColor(icon);
    // The floor keeps outlines visible on small icons: r = 10 would give 0.9 and gets 1.5, while r
    // = 30 gives 2.7.
    float line = std::max(1.5f, r * 0.09f);
    switch (icon) {
    case Icon::Coin:
        p.FillCircle(c, r, col);
        p.StrokeCircle(c, r, line, Dark(col));
        p.StrokeCircle(c, r * 0.72f, line * 0.8f, Light(col));
        p.FillRoundedRect({c.x - r * 0.12f, c.y - r * 0.42f, r * 0.24f, r * 0.84f}, r * 0.1f,
                          PlaceholderArt::Shade(col, -0.2f));
        p.FillEllipse({c.x - r * 0.4f, c.y - r * 0.5f}, {r * 0.2f, r * 0.1f},
                      Color::White().WithAlpha(0.6f));
        break;
    case Icon::Gem: {
        // The corner order matters: the facets below reuse points 0 and 1 as the top edge and
        // point 3 as the bottom tip.
        std::vector<Vec2> pts{{c.x - r * 0.55f, c.y - r * 0.7f},
                              {c.x + r * 0.55f, c.y - r * 0.7f},
                              {c.x + r, c.y - r * 0.2f},
                              {c.x, c.y + r * 0.9f},
                              {c.x - r, c.y - r * 0.2f}};
        p.FillPolygon(pts, col);
        p.FillPolygon(
            {pts[0], pts[1], {c.x + r * 0.35f, c.y - r * 0.2f}, {c.x - r * 0.35f, c.y - r * 0.2f}},
            Light(col, 0.5f));
        p.FillPolygon(
            {{c.x - r * 0.35f, c.y - r * 0.2f}, {c.x + r * 0.35f, c.y - r * 0.2f}, pts[3]},
            PlaceholderArt::Shade(col, -0.12f));
        // Drawn after the facets, which touch the outer edge and would cover part of the line.
        StrokePolygon(p, pts, line, Dark(col));
        break;
    }
    case Icon::Bolt:
        OutlinedPolygon(p,
                        {{c.x + r * 0.2f, c.y - r},
                         {c.x - r * 0.62f, c.y + r * 0.12f},
                         {c.x - r * 0.02f, c.y + r * 0.12f},
                         {c.x - r * 0.22f, c.y + r},
                         {c.x + r * 0.62f, c.y - r * 0.14f},
                         {c.x + r * 0.02f, c.y - r * 0.14f}},
                        col, line);
        break;
    case Icon::Star: {
        // The star is moved down a little because its shape is top-heavy around the centre: the
        // top tip is r above it, while the two lower tips reach just about 0.81r below.
        auto pts = StarPoints({c.x, c.y + r * 0.06f}, r, r * 0.46f, 5);
        OutlinedPolygon(p, pts, col, line);
        p.FillCircle({c.x - r * 0.15f, c.y - r * 0.1f}, r * 0.14f, Light(col, 0.6f));
        break;
    }
    case Icon::Exp: {
        auto pts = Regular(c, r, 6, -engine::math::kPi / 2);
        OutlinedPolygon(p, pts, col, line);
        // The scale is fitted to a box narrower than the hexagon, so the letters stay clear of the
        // outline.
        int scale = BitmapPainter::FitTextScale("XP", {r * 1.3f, r * 0.9f});
        p.DrawTextCentered("XP", c, scale, Color::White());
        break;
    }
    case Icon::Battery: {
        Rect body{c.x - r * 0.48f, c.y - r * 0.72f, r * 0.96f, r * 1.66f};
        // The terminal goes first; its lower end reaches 0.04r into the body, which then covers
        // the seam.
        p.FillRoundedRect({c.x - r * 0.2f, c.y - r * 0.92f, r * 0.4f, r * 0.24f}, r * 0.06f,
                          Hex(0x55606E));
        p.FillRoundedRect(body, r * 0.14f, Hex(0xF4F6F8));
        // The charge fills the lower 70% of the body, inset by the line width. For r = 50 the body
        // is 83 high and line is 4.5: the charge starts 24.9 below the top and is 53.6 high, which
        // leaves 4.5 free at the bottom for the outline.
        p.FillRoundedRect({body.x + line, body.y + body.height * 0.3f, body.width - line * 2,
                           body.height * 0.7f - line},
                          r * 0.1f, col);
        p.StrokeRoundedRect(body, r * 0.14f, line, Hex(0x55606E));
        p.FillPolygon({{c.x + r * 0.1f, c.y - r * 0.3f},
                       {c.x - r * 0.26f, c.y + r * 0.2f},
                       {c.x, c.y + r * 0.2f},
                       {c.x - r * 0.1f, c.y + r * 0.66f},
                       {c.x + r * 0.26f, c.y + r * 0.12f},
                       {c.x, c.y + r * 0.12f}},
                      Color::White());
        break;
    }
    case Icon::Wand:
        p.DrawLine({c.x - r * 0.75f, c.y + r * 0.75f}, {c.x + r * 0.2f, c.y - r * 0.2f}, r * 0.2f,
                   col);
        // Repaints the lower end of the stick in white as its tip, so it must follow the full
        // stick.
        p.DrawLine({c.x - r * 0.75f, c.y + r * 0.75f}, {c.x - r * 0.45f, c.y + r * 0.45f}, r * 0.2f,
                   Color::White());
        // The star's body lies over the upper end of the stick and hides it.
        OutlinedPolygon(p, StarPoints({c.x + r * 0.35f, c.y - r * 0.38f}, r * 0.55f, r * 0.24f, 5),
                        Hex(0xFFD54A), line * 0.8f);
        Sparkle(p, {c.x - r * 0.55f, c.y - r * 0.55f}, r * 0.22f, Hex(0xFFE98A));
        Sparkle(p, {c.x + r * 0.7f, c.y + r * 0.45f}, r * 0.18f, Hex(0xFFE98A));
        break;
    case Icon::Scissors: {
        Color blade = Hex(0x9AA5B1);
        Vec2 a{c.x - r * 0.38f, c.y + r * 0.5f}, b{c.x + r * 0.38f, c.y + r * 0.5f};
        p.DrawLine({c.x - r * 0.22f, c.y + r * 0.28f}, {c.x + r * 0.42f, c.y - r * 0.92f}, r * 0.2f,
                   blade);
        p.DrawLine({c.x + r * 0.22f, c.y + r * 0.28f}, {c.x - r * 0.42f, c.y - r * 0.92f}, r * 0.2f,
                   Light(blade, 0.25f));
        // The handles come after the blades, so they lie over the blades' lower ends.
        p.StrokeCircle(a, r * 0.32f, r * 0.13f, col);
        p.StrokeCircle(b, r * 0.32f, r * 0.13f, col);
        p.FillCircle({c.x, c.y}, r * 0.08f, Dark(blade));
        break;
    }
    case Icon::Card: {
        Rect card{c.x - r * 0.6f, c.y - r * 0.85f, r * 1.2f, r * 1.7f};
        p.FillRoundedRect(card, r * 0.14f, Color::White());
        p.StrokeRoundedRect(card, r * 0.14f, line, col);
        int scale = BitmapPainter::FitTextScale("?", {r * 0.8f, r * 0.9f});
        p.DrawTextCentered("?", c, scale, col);
        // The sparkles sit in opposite corners, inset equally from the card's edges, so the card
        // looks the same turned upside down.
        Sparkle(p, {card.x + r * 0.22f, card.y + r * 0.24f}, r * 0.16f, col);
        Sparkle(p, {card.xMax() - r * 0.22f, card.yMax() - r * 0.24f}, r * 0.16f, col);
        break;
    }
    case Icon::Key: {
        Vec2 ring{c.x - r * 0.42f, c.y - r * 0.4f};
        Vec2 end{c.x + r * 0.72f, c.y + r * 0.72f};
        p.DrawLine(ring, end, r * 0.2f, col);
        // Both teeth run up and to the right, at a right angle to the shaft, and start on its
        // centre line so that no gap shows.
        p.DrawLine({c.x + r * 0.38f, c.y + r * 0.38f}, {c.x + r * 0.62f, c.y + r * 0.14f},
                   r * 0.16f, col);
        p.DrawLine({c.x + r * 0.6f, c.y + r * 0.6f}, {c.x + r * 0.84f, c.y + r * 0.36f}, r * 0.16f,
                   col);
        p.FillCircle(ring, r * 0.46f, col);
        // The hole is painted white, not cut out, and stays white on any background; it also hides
        // the shaft that starts at the ring's centre.
        p.FillCircle(ring, r * 0.2f, Color::White());
        p.StrokeCircle(ring, r * 0.46f, line * 0.7f, Dark(col));
        break;
    }
    case Icon::Dart: {
        // The target is built from the largest disc to the smallest, each covering the middle of
        // the one before. What stays visible are bands ending at r, 0.92r, 0.64r and 0.36r; in the
        // reverse order one plain disc would be left.
        p.FillCircle(c, r, Color::White());
        p.FillCircle(c, r * 0.92f, col);
        p.FillCircle(c, r * 0.64f, Color::White());
        p.FillCircle(c, r * 0.36f, col);
        Color shaft = Hex(0x3A3F4B);
        p.DrawLine({c.x + r * 0.95f, c.y - r * 0.95f}, c, r * 0.12f, shaft);
        p.FillPolygon({{c.x + r * 0.95f, c.y - r * 0.95f},
                       {c.x + r * 0.55f, c.y - r * 0.95f},
                       {c.x + r * 0.7f, c.y - r * 0.7f},
                       {c.x + r * 0.95f, c.y - r * 0.55f}},
                      Hex(0x4FB386));
        break;
    }
    case Icon::Pot: {
        Vec2 body{c.x - r * 0.08f, c.y + r * 0.18f};
        // Handle and spout are drawn before the belly, which then covers their inner ends so that
        // they seem to grow out of it.
        p.StrokeCircle({body.x - r * 0.72f, body.y}, r * 0.3f, r * 0.12f, Dark(col));
        OutlinedPolygon(p,
                        {{body.x + r * 0.5f, body.y},
                         {c.x + r * 0.98f, c.y - r * 0.42f},
                         {c.x + r * 0.98f, c.y - r * 0.26f},
                         {body.x + r * 0.56f, body.y + r * 0.36f}},
                        col, line * 0.8f);
        p.FillEllipse(body, {r * 0.72f, r * 0.6f}, col);
        p.FillEllipse({body.x - r * 0.25f, body.y - r * 0.2f}, {r * 0.18f, r * 0.12f},
                      Light(col, 0.6f));
        // The rim and the knob of the lid go on after the belly, since they overlap its upper
        // edge.
        p.FillEllipse({body.x, body.y - r * 0.56f}, {r * 0.44f, r * 0.14f}, Dark(col));
        p.FillCircle({body.x, body.y - r * 0.74f}, r * 0.12f, Dark(col));
        Sparkle(p, {c.x + r * 0.55f, c.y - r * 0.8f}, r * 0.22f, Hex(0xFFE98A));
        Sparkle(p, {c.x - r * 0.65f, c.y - r * 0.65f}, r * 0.16f, Hex(0xFFE98A));
        break;
    }
    case Icon::Order: {
        Rect board{c.x - r * 0.62f, c.y - r * 0.78f, r * 1.24f, r * 1.7f};
        p.FillRoundedRect(board, r * 0.12f, col);
        p.StrokeRoundedRect(board, r * 0.12f, line, Dark(col));
        Rect paper{board.x + r * 0.14f, board.y + r * 0.22f, board.width - r * 0.28f,
                   board.height - r * 0.34f};
        p.FillRect(paper, Color::White());
        // The clip comes after board and paper, because it overlaps the top edge of the board.
        p.FillRoundedRect({c.x - r * 0.3f, board.y - r * 0.12f, r * 0.6f, r * 0.26f}, r * 0.08f,
                          Hex(0x55606E));
        for (int i = 0; i < 3; ++i) {
            // The rows stand at a quarter, a half and three quarters of the paper. For r = 50 the
            // paper is 85 - 17 = 68 high, so they lie 17, 34 and 51 below its top.
            float y = paper.y + paper.height * (0.25f + 0.25f * static_cast<float>(i));
            p.FillCircle({paper.x + r * 0.18f, y}, r * 0.07f, Hex(0x4FB386));
            p.DrawLine({paper.x + r * 0.36f, y}, {paper.xMax() - r * 0.12f, y}, r * 0.08f,
                       Hex(0x9AA5B1));
        }
        break;
    }
    case Icon::Gift: {
        Rect body{c.x - r * 0.78f, c.y - r * 0.22f, r * 1.56f, r * 1.06f};
        Rect lid{c.x - r * 0.9f, c.y - r * 0.5f, r * 1.8f, r * 0.36f};
        Color ribbon = Hex(0xFFD54A);
        // The bow's loops reach 0.1r below the top of the lid; drawn first, they look tucked
        // behind it.
        p.FillCircle({c.x - r * 0.26f, lid.y - r * 0.12f}, r * 0.22f, ribbon);
        p.FillCircle({c.x + r * 0.26f, lid.y - r * 0.12f}, r * 0.22f, ribbon);
        p.FillRoundedRect(body, r * 0.08f, col);
        p.StrokeRoundedRect(body, r * 0.08f, line, Dark(col));
        p.FillRoundedRect(lid, r * 0.08f, Light(col, 0.15f));
        p.StrokeRoundedRect(lid, r * 0.08f, line, Dark(col));
        // One strip runs from the top of the lid to the bottom of the body, drawn after both so
        // that it crosses the seam unbroken.
        p.FillRect({c.x - r * 0.14f, lid.y, r * 0.28f, body.yMax() - lid.y}, ribbon);
        break;
    }
    case Icon::Flag: {
        Color pole = Hex(0x55606E);
        p.FillPolygon({{c.x - r * 0.5f, c.y - r * 0.88f},
                       {c.x + r * 0.8f, c.y - r * 0.5f},
                       {c.x - r * 0.5f, c.y - r * 0.1f}},
                      col);
        // The pole is centred on the cloth's left edge and drawn after it, so it hides that edge.
        p.DrawLine({c.x - r * 0.5f, c.y + r * 0.9f}, {c.x - r * 0.5f, c.y - r * 0.95f}, r * 0.14f,
                   pole);
        p.FillEllipse({c.x - r * 0.5f, c.y + r * 0.9f}, {r * 0.45f, r * 0.1f}, pole);
        break;
    }
    case Icon::Bubble:
        // A low alpha keeps the inside see-through: this picture lies over a board item that has
        // to stay recognisable.
        p.FillCircle(c, r, col.WithAlpha(0.3f));
        p.StrokeCircle(c, r, line, Color::White().WithAlpha(0.9f));
        p.StrokeCircle(c, r - line, line * 0.6f, col.WithAlpha(0.7f));
        p.FillEllipse({c.x - r * 0.42f, c.y - r * 0.48f}, {r * 0.24f, r * 0.13f},
                      Color::White().WithAlpha(0.9f));
        p.FillCircle({c.x + r * 0.5f, c.y + r * 0.45f}, r * 0.07f, Color::White().WithAlpha(0.8f));
        break;
    case Icon::Lock: {
        Color shackle = Hex(0x8A94A3);
        // The shackle is a full ring; the body drawn next covers its lower part and leaves an
        // arch.
        p.StrokeCircle({c.x, c.y - r * 0.3f}, r * 0.46f, r * 0.16f, shackle);
        Rect body{c.x - r * 0.66f, c.y - r * 0.2f, r * 1.32f, r * 1.05f};
        p.FillRoundedRect(body, r * 0.16f, col);
        p.StrokeRoundedRect(body, r * 0.16f, line, Dark(col));
        p.FillCircle({c.x, body.y + body.height * 0.4f}, r * 0.14f, Dark(col));
        p.FillRect({c.x - r * 0.06f, body.y + body.height * 0.4f, r * 0.12f, body.height * 0.32f},
                   Dark(col));
        break;
    }
    case Icon::None:
        break;
    }
}

// Level 0 or less means no badge, so callers can pass a look's level without testing it first.
void ItemPainter::DrawLevelBadge(BitmapPainter& p, int level, Vec2 c, float r) {
    if (level <= 0) {
        return;
    }
    std::string text = std::to_string(level);
    p.FillCircle(c, r, Hex(0x3A3F4B).WithAlpha(0.92f));
    p.StrokeCircle(c, r, std::max(1.f, r * 0.13f), Color::White());
    // The scale is worked out for the actual text, so a two-digit level is fitted to the same box
    // as a single digit.
    int scale = BitmapPainter::FitTextScale(text, {r * 1.3f, r * 1.05f});
    p.DrawTextCentered(text, c, scale, Color::White());
}

// Replaces the whole content of the bitmap. The steps depend on their order: clear, frame, grey
// and padlock, badge.
void ItemPainter::Paint(engine::Bitmap& bitmap, const ItemLook& look) {
    BitmapPainter p(bitmap);
    p.Clear(Color::Clear());
    float w = static_cast<float>(bitmap.width), h = static_cast<float>(bitmap.height);
    float s = std::min(w, h);
    // The drawing fills a centred square, and at() maps fractions of that square to pixels. In a
    // 100 x 60 bitmap s is 60 and o is (20, 0), so at(0.5, 0.5) is (50, 30).
    Vec2 o{(w - s) / 2, (h - s) / 2};
    auto at = [&](float fx, float fy) { return Vec2{o.x + s * fx, o.y + s * fy}; };
    Vec2 c = at(0.5f, 0.5f);
    // A radius of 0.44 leaves 6% of the square free on each side, room for the outline around the
    // disc.
    float big = s * 0.44f;
    float line = std::max(1.5f, s * 0.035f);
    Color fill = look.color;
    // The clamp limits both the badge and the growth of the symbols: a level of 15 draws as 12,
    // and a negative one as 0, which has no badge.
    int level = std::clamp(look.level, 0, 12);
    Vec2 badge = at(0.8f, 0.8f);
    // Centred at 0.8 with a radius of 0.15, the badge reaches to 0.95 and so stays inside the
    // square.
    float badgeR = s * 0.15f;

    // What a generator or box gives: an icon wins over a chain glyph, and with neither nothing is
    // drawn. The parameter at is a point and hides the outer helper of the same name.
    auto inner = [&](Vec2 at, float r, Color background) {
        if (look.icon != Icon::None) {
            DrawIcon(p, look.icon, at, r * 1.1f);
        } else if (look.innerGlyph >= 0) {
            DrawGlyph(p, look.innerGlyph, at, r, look.innerColor, background);
        }
    };

    switch (look.frame) {
    case Frame::Item: {
        p.FillCircle(c, big, fill);
        p.StrokeCircle(c, big, line, Dark(fill));
        p.FillEllipse(at(0.34f, 0.24f), {s * 0.14f, s * 0.07f}, Color::White().WithAlpha(0.3f));
        // The glyph grows a little with the level, so a merge reads as a step up.
        float r = big * (0.42f + 0.022f * static_cast<float>(std::min(level, 10)));
        // The glyph's background is the disc's fill, so the hollows of a crescent or flower look
        // like holes.
        DrawGlyph(p, look.glyph, {c.x, c.y - s * 0.02f}, r, Color::White(), fill);
        break;
    }
    case Frame::Generator: {
        Color roof = PlaceholderArt::Shade(fill, -0.3f);
        std::vector<Vec2> roofPts{at(0.5f, 0.04f), at(0.97f, 0.42f), at(0.03f, 0.42f)};
        Rect body{o.x + s * 0.12f, o.y + s * 0.34f, s * 0.76f, s * 0.6f};
        p.FillRoundedRect(body, s * 0.06f, fill);
        p.StrokeRoundedRect(body, s * 0.06f, line, Dark(fill));
        // The roof's base at 0.42 lies below the body's top at 0.34, so it has to be drawn after
        // the body to cover that edge.
        OutlinedPolygon(p, roofPts, roof, line);
        Vec2 window = at(0.46f, 0.64f);
        p.FillCircle(window, s * 0.21f, Color::White());
        p.StrokeCircle(window, s * 0.21f, line, Dark(fill));
        // With nothing known to show, the window falls back to the generator's own glyph in its
        // own colour, so it does not stay blank.
        if (look.icon == Icon::None && look.innerGlyph < 0) {
            DrawGlyph(p, look.glyph, window, s * 0.14f, fill, Color::White());
        } else {
            inner(window, s * 0.14f, Color::White());
        }
        Sparkle(p, at(0.84f, 0.14f), s * 0.13f, Hex(0xFFF3B0));
        Sparkle(p, at(0.16f, 0.16f), s * 0.07f, Hex(0xFFF3B0));
        break;
    }
    case Frame::Box: {
        Rect body{o.x + s * 0.1f, o.y + s * 0.4f, s * 0.8f, s * 0.52f};
        Rect lid{o.x + s * 0.06f, o.y + s * 0.27f, s * 0.88f, s * 0.17f};
        Color ribbon = Hex(0xFFF1C9);
        // The bow's loops reach down to 0.30 and the lid starts at 0.27, so the lid drawn later
        // covers their lower ends.
        p.FillCircle(at(0.39f, 0.21f), s * 0.09f, ribbon);
        p.FillCircle(at(0.61f, 0.21f), s * 0.09f, ribbon);
        p.StrokeCircle(at(0.39f, 0.21f), s * 0.09f, line * 0.7f, Dark(fill));
        p.StrokeCircle(at(0.61f, 0.21f), s * 0.09f, line * 0.7f, Dark(fill));
        p.FillRoundedRect(body, s * 0.04f, fill);
        p.StrokeRoundedRect(body, s * 0.04f, line, Dark(fill));
        p.FillRoundedRect(lid, s * 0.04f, Light(fill, 0.18f));
        p.StrokeRoundedRect(lid, s * 0.04f, line, Dark(fill));
        // The ribbon stops one line width short at both ends, so the outlines of lid and body stay
        // whole. For s = 100 it starts at 27 + 3.5 = 30.5 and is 92 - 27 - 7 = 58 long, ending at
        // 88.5, just above the body's lower outline.
        p.FillRect({c.x - s * 0.06f, lid.y + line, s * 0.12f, body.yMax() - lid.y - line * 2},
                   ribbon);
        Vec2 seal = at(0.5f, 0.66f);
        p.FillCircle(seal, s * 0.17f, Color::White());
        p.StrokeCircle(seal, s * 0.17f, line * 0.8f, Dark(fill));
        // Unlike the generator there is no fallback here: a box whose content is not known keeps a
        // plain white seal.
        inner(seal, s * 0.115f, Color::White());
        break;
    }
    case Frame::Currency: {
        // The disc takes its colour from the icon, so look.color has no effect on a currency.
        Color tint = IconColor(look.icon);
        p.FillCircle(c, big, Light(tint, 0.72f));
        p.StrokeCircle(c, big, line * 0.8f, Light(tint, 0.2f));
        // Grows up to level 6: for s = 100 the radius is about 24.6 at level 1 and 37.8 from level
        // 6 on, which still fits the disc of 44.
        float r = big * (0.5f + 0.06f * static_cast<float>(std::min(level, 6)));
        DrawIcon(p, look.icon, {c.x, c.y - s * 0.02f}, r);
        break;
    }
    case Frame::Note: {
        Color paper = Hex(0xF7EFD8);
        Rect sheet{o.x + s * 0.14f, o.y + s * 0.07f, s * 0.72f, s * 0.86f};
        float fold = s * 0.18f;
        // The upper right corner is cut off by fold; the darker triangle drawn further down fills
        // in the turned-over paper next to the cut.
        std::vector<Vec2> outline{{sheet.x, sheet.y},
                                  {sheet.xMax() - fold, sheet.y},
                                  {sheet.xMax(), sheet.y + fold},
                                  {sheet.xMax(), sheet.yMax()},
                                  {sheet.x, sheet.yMax()}};
        p.FillPolygon(outline, paper);
        // The strip carries the chain's colour and comes before the outline, which would otherwise
        // lose its left side.
        p.FillRect({sheet.x, sheet.y, s * 0.1f, sheet.height}, fill);
        StrokePolygon(p, outline, line * 0.8f, Hex(0xB8A57A));
        p.FillPolygon({{sheet.xMax() - fold, sheet.y},
                       {sheet.xMax() - fold, sheet.y + fold},
                       {sheet.xMax(), sheet.y + fold}},
                      Hex(0xDCCFA8));
        // Here the glyph has the chain's colour and lies on paper, so paper is the background its
        // hollows need.
        DrawGlyph(p, look.glyph, at(0.53f, 0.42f), s * 0.2f, fill, paper);
        for (int i = 0; i < 2; ++i) {
            float y = o.y + s * (0.7f + 0.09f * static_cast<float>(i));
            // The lines end at 0.56, short of the badge, whose left edge is at 0.65.
            p.DrawLine({o.x + s * 0.32f, y}, {o.x + s * 0.56f, y}, s * 0.03f, Hex(0xC9B68A));
        }
        break;
    }
    case Frame::Tool: {
        p.FillCircle(c, big, Hex(0xF1EAFB));
        // On a tool the chain's colour shows just in the rings; the disc and the icon have fixed
        // colours.
        p.StrokeCircle(c, big, line * 1.2f, fill);
        p.StrokeCircle(c, big - line * 2.2f, line * 0.5f, Light(fill, 0.4f));
        // Starting at -pi/4 puts the four sparkles on the diagonals. The lower right one falls on
        // the badge's centre, so the badge covers it when there is a level.
        for (const Vec2& sp : Regular(c, big * 0.96f, 4, -engine::math::kPi / 4)) {
            Sparkle(p, sp, s * 0.07f, Hex(0xFFD54A));
        }
        DrawIcon(p, look.icon, {c.x, c.y - s * 0.02f}, big * 0.62f);
        break;
    }
    case Frame::Icon:
        DrawIcon(p, look.icon, c, big);
        break;
    }

    // Grey changes the pixels drawn so far, so it has to come after the frame and before the
    // padlock and the badge, which keep their full colours.
    if (look.closed) {
        Grey(bitmap);
        DrawIcon(p, Icon::Lock, at(0.5f, 0.52f), s * 0.24f);
    }
    // Bare icons for the HUD and rewards carry no number, even if the look has a level.
    if (look.frame != Frame::Icon) {
        DrawLevelBadge(p, level, badge, badgeR);
    }
}

} // namespace game
