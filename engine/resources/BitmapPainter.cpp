/*
 * Rasterises shapes and text on the CPU. Rounded rectangles, circles, ellipses, polygons and lines
 * are each described by a signed distance function, which FillSdf samples at pixel centres and
 * turns into edge coverage. FillRect and DrawText work on whole pixels at full coverage instead.
 * Both routes end in Blend, which clips to the bitmap and composites over what is there, so the
 * order of draw calls decides what ends up on top.
 */
#include "engine/resources/BitmapPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Rows of a 5x7 glyph, top row first, bit 4 the leftmost dot.
struct Glyph {
    char c;
    uint8_t rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'*', {0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

constexpr uint8_t kUnknown[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;
// Five dots plus one blank column between characters. MeasureText takes the last blank column off
// again, so the two must change together.
constexpr int kAdvance = 6;

// Works byte by byte, so a character stored as several UTF-8 bytes gives one unknown box per byte,
// and MeasureText counts it the same way. The returned pointer refers to constant tables and stays
// valid.
const uint8_t* GlyphRows(char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    for (const auto& g : kGlyphs) {
        if (g.c == c) {
            return g.rows;
        }
    }
    return kUnknown;
}

// Shrinks the rectangle by the radius on every side, measures the distance to that inner box, then
// subtracts the radius, which rounds the corners. For a 100x60 rectangle with radius 10, a point
// 50 right of the centre has qx = 50 - 40 = 10 and qy = 0 - 20 = -20, so the result is 10 + 0 - 10
// = 0, exactly on the edge.
float RoundedRectSdf(Vec2 p, Rect r, float radius) {
    Vec2 c = r.center();
    Vec2 half{r.width / 2, r.height / 2};
    // A radius above half the shorter side is cut back, which turns the shape into a capsule. The
    // rectangle's sizes must not be negative, because std::clamp needs its lower bound to be no
    // greater than its upper one.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    float qx = std::fabs(p.x - c.x) - (half.x - radius);
    float qy = std::fabs(p.y - c.y) - (half.y - radius);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Clamping the projection to 0..1 measures points beyond either end to the end point itself,
    // which gives DrawLine its round caps. A segment of zero length would divide by zero, so it is
    // treated as the point a.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).Length();
}

} // namespace

// Source-over compositing on colours that are not premultiplied. Coverage scales the source alpha,
// so white at coverage 0.5 over opaque black gives sa = 0.5, oa = 0.5 + 1 * 0.5 = 1 and a red of
// 0.5. Pixels outside the bitmap are ignored, which lets callers such as DrawText skip their own
// clipping.
void BitmapPainter::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= target_.width || y >= target_.height || coverage <= 0) {
        return;
    }
    float sa = std::clamp(color.a * coverage, 0.f, 1.f);
    uint32_t& px = target_.at(x, y);
    // Pixels are packed with red in the top byte and alpha in the lowest, and ToRgba8 must pack
    // them the same way.
    float dr = ((px >> 24) & 0xFF) / 255.f;
    float dg = ((px >> 16) & 0xFF) / 255.f;
    float db = ((px >> 8) & 0xFF) / 255.f;
    float da = (px & 0xFF) / 255.f;
    float oa = sa + da * (1 - sa);
    Color out;
    // With both source and target fully transparent the division by oa below would be 0/0.
    if (oa <= 0) {
        out = Color::Clear();
    } else {
        out = {(color.r * sa + dr * da * (1 - sa)) / oa, (color.g * sa + dg * da * (1 - sa)) / oa,
               (color.b * sa + db * da * (1 - sa)) / oa, oa};
    }
    px = out.ToRgba8();
}

template <class Sdf>
void BitmapPainter::FillSdf(Rect bounds, Sdf sdf, Color color) {
    // The bounds grow by one pixel so the soft edge outside the shape is not cut off, then shrink
    // to the bitmap. A shape wholly outside leaves an empty range and draws nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - 1)));
    int x1 = std::min(target_.width, static_cast<int>(std::ceil(bounds.xMax() + 1)));
    int y1 = std::min(target_.height, static_cast<int>(std::ceil(bounds.yMax() + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float d = sdf(Vec2{x + 0.5f, y + 0.5f});
            // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside,
            // with 0.5 on the edge itself. This only holds when the function returns distances in
            // pixels.
            Blend(x, y, color, std::clamp(0.5f - d, 0.f, 1.f));
        }
    }
}

// Overwrites every pixel, alpha included, so clearing to a translucent colour does not mix with
// the old content.
void BitmapPainter::Clear(Color color) {
    std::fill(target_.pixels.begin(), target_.pixels.end(), color.ToRgba8());
}

void BitmapPainter::FillRect(Rect r, Color color) {
    // Edges snap to whole pixels, so rectangles sharing an edge meet with neither a gap nor a
    // doubly blended seam. A very thin one can vanish: x = 2.1 with width 0.3 rounds to 2 on both
    // sides.
    int x0 = std::max(0, static_cast<int>(std::round(r.x)));
    int y0 = std::max(0, static_cast<int>(std::round(r.y)));
    int x1 = std::min(target_.width, static_cast<int>(std::round(r.xMax())));
    int y1 = std::min(target_.height, static_cast<int>(std::round(r.yMax())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Blend(x, y, color, 1);
        }
    }
}

void BitmapPainter::FillRoundedRect(Rect r, float radius, Color color) {
    FillSdf(
        r, [&](Vec2 p) { return RoundedRectSdf(p, r, radius); }, color);
}

void BitmapPainter::FillCircle(Vec2 center, float radius, Color color) {
    Rect bounds{center.x - radius, center.y - radius, radius * 2, radius * 2};
    FillSdf(
        bounds, [&](Vec2 p) { return (p - center).Length() - radius; }, color);
}

void BitmapPainter::FillEllipse(Vec2 center, Vec2 radii, Color color) {
    Rect bounds{center.x - radii.x, center.y - radii.y, radii.x * 2, radii.y * 2};
    // Scaling by the smaller radius turns the unit-circle distance back into roughly pixels. With
    // radii 20 and 10, one pixel past the short axis gives 1 but one pixel past the long axis
    // gives 0.5, so the edge is softer there. Both radii must be non-zero.
    float k = std::min(radii.x, radii.y);
    FillSdf(
        bounds,
        [&](Vec2 p) {
            Vec2 q{(p.x - center.x) / radii.x, (p.y - center.y) / radii.y};
            return (q.Length() - 1) * k;
        },
        color);
}

void BitmapPainter::FillPolygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) {
        return;
    }
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    FillSdf(
        Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y},
        [&](Vec2 p) {
            bool inside = false;
            float d = 1e9f;
            // Starting j at the last point includes the closing edge, so callers need not repeat
            // the first point.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                Vec2 a = points[i], b = points[j];
                // The strict comparison on both ends counts a vertex shared by two edges only
                // once. It also rejects horizontal edges, so b.y - a.y is never zero in the
                // division.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
                d = std::min(d, SegmentDistance(p, a, b));
            }
            return inside ? -d : d;
        },
        color);
}

void BitmapPainter::StrokeRoundedRect(Rect r, float radius, float thickness, Color color) {
    FillSdf(
        r,
        [&](Vec2 p) {
            float d = RoundedRectSdf(p, r, radius);
            // Keeps only a band reaching inwards from the edge. With thickness 4, d = -2 gives
            // max(-2, -2) = -2, which is inside the band, while d = -6 gives max(-6, 2) = 2, which
            // lies in the hole.
            return std::max(d, -d - thickness);
        },
        color);
}

void BitmapPainter::StrokeCircle(Vec2 center, float radius, float thickness, Color color) {
    Rect bounds{center.x - radius, center.y - radius, radius * 2, radius * 2};
    FillSdf(
        bounds,
        [&](Vec2 p) {
            float d = (p - center).Length() - radius;
            return std::max(d, -d - thickness);
        },
        color);
}

void BitmapPainter::DrawLine(Vec2 a, Vec2 b, float thickness, Color color) {
    // Half the thickness lies on each side of the segment, and the bounds grow by the same amount
    // so the round caps fit.
    float h = thickness / 2;
    Rect bounds{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::fabs(b.x - a.x) + thickness,
                std::fabs(b.y - a.y) + thickness};
    FillSdf(
        bounds, [&](Vec2 p) { return SegmentDistance(p, a, b) - h; }, color);
}

Vec2 BitmapPainter::MeasureText(std::string_view text, int scale) {
    // The formula below would give an empty text a negative width. Otherwise "AB" at scale 2
    // measures (2 * 6 - 1) * 2 = 22 by 14 pixels.
    if (text.empty()) {
        return {0, 0};
    }
    int n = static_cast<int>(text.size());
    return {static_cast<float>((n * kAdvance - 1) * scale), static_cast<float>(kGlyphH * scale)};
}

int BitmapPainter::FitTextScale(std::string_view text, Vec2 box) {
    Vec2 unit = MeasureText(text, 1);
    if (unit.x <= 0) {
        return 1;
    }
    // Truncation keeps the text within the tighter axis: "AB" is 11x7 at scale 1, so a 40x30 box
    // gives min(3.6, 4.3), hence 3. A box too small for scale 1 still gets 1, and the text then
    // runs over its sides.
    int s = static_cast<int>(std::min(box.x / unit.x, box.y / unit.y));
    return std::max(1, s);
}

void BitmapPainter::DrawText(std::string_view text, Vec2 topLeft, int scale, Color color) {
    scale = std::max(1, scale);
    // The origin snaps to whole pixels so that font dots stay sharp.
    int ox = static_cast<int>(std::round(topLeft.x));
    int oy = static_cast<int>(std::round(topLeft.y));
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = GlyphRows(text[i]);
        int gx = ox + static_cast<int>(i) * kAdvance * scale;
        for (int row = 0; row < kGlyphH; ++row) {
            for (int col = 0; col < kGlyphW; ++col) {
                // The mask moves from bit 4 at column 0 down to bit 0 at column 4.
                if (!(rows[row] & (0x10 >> col))) {
                    continue;
                }
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        Blend(gx + col * scale + dx, oy + row * scale + dy, color, 1);
                    }
                }
            }
        }
    }
}

// Expects a scale of at least 1: DrawText raises smaller values but the measurement here does not,
// and the two must agree for the text to be centred.
void BitmapPainter::DrawTextCentered(std::string_view text, Vec2 center, int scale, Color color) {
    Vec2 size = MeasureText(text, scale);
    DrawText(text, {std::floor(center.x - size.x / 2), std::floor(center.y - size.y / 2)}, scale,
             color);
}

} // namespace engine
