#pragma once
// Draws simple anti-aliased shapes and pixel text into a Bitmap on the CPU, so generated art
// works without a font or render back end (headless runs and tests). Coordinates are bitmap
// pixels, origin top-left, y down; colours blend over what is already there.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

class BitmapPainter {
public:
    // Draws into `target`, which must outlive the painter.
    explicit BitmapPainter(Bitmap& target) : target_(target) {}

    Bitmap& target() { return target_; }
    int width() const { return target_.width; }
    int height() const { return target_.height; }

    // Filled shapes
    void Clear(Color color);
    void FillRect(Rect r, Color color);
    void FillRoundedRect(Rect r, float radius, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void FillEllipse(Vec2 center, Vec2 radii, Color color);
    // A closed polygon, even-odd rule.
    void FillPolygon(const std::vector<Vec2>& points, Color color);

    // Outlines of the given thickness, drawn inside the shape's edge.
    void StrokeRoundedRect(Rect r, float radius, float thickness, Color color);
    void StrokeCircle(Vec2 center, float radius, float thickness, Color color);
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color color);

    // Pixel text in the built-in 5x7 font; `scale` pixels per font dot. Unknown characters
    // draw as a small box. Lower case draws as upper case.
    void DrawText(std::string_view text, Vec2 topLeft, int scale, Color color);
    void DrawTextCentered(std::string_view text, Vec2 center, int scale, Color color);
    static Vec2 MeasureText(std::string_view text, int scale);
    // The largest scale at which the text fits inside the box (at least 1).
    static int FitTextScale(std::string_view text, Vec2 box);

    // Blends one pixel with the given coverage (0..1).
    void Blend(int x, int y, Color color, float coverage);

private:
    // Fills every pixel whose signed distance (negative inside) the function gives, with one
    // pixel of soft edge.
    template <class Sdf>
    void FillSdf(Rect bounds, Sdf sdf, Color color);

    Bitmap& target_;
};

} // namespace engine
