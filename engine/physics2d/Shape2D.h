#pragma once
// A collider's outline in world space: a box (any affine image of a rectangle, so rotation and
// non-uniform scale are exact) or a circle, with the tests the queries and triggers need.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Shape2D {
public:
    // Construction from an object's transform.
    enum class Kind { Box, Circle };

    // A box of `size` centred on `offset` in the object's local space.
    static Shape2D Box(const Affine& objectToWorld, Vec2 offset, Vec2 size);
    // A circle centred on `offset`, its radius scaled by the larger axis of `scale`.
    static Shape2D Circle(const Affine& objectToWorld, Vec2 offset, float radius, Vec2 scale);

    Kind kind() const { return kind_; }
    Vec2 center() const { return center_; }
    float radius() const { return radius_; }
    const Vec2* corners() const { return corners_; }
    // World-space bounding rectangle.
    const Rect& bounds() const { return bounds_; }

    bool Contains(Vec2 point) const;
    bool Overlaps(const Shape2D& other) const;
    // The first crossing of the segment origin + direction * [0, distance] (direction of
    // unit length). A segment starting inside hits at distance 0.
    bool Raycast(Vec2 origin, Vec2 direction, float distance, float& hitDistance,
                 Vec2& normal) const;

private:
    Kind kind_ = Kind::Box;
    // Box: maps the square [-1, 1]^2 to the world and back.
    Affine unitToWorld_;
    Affine worldToUnit_;
    bool degenerate_ = false;
    Vec2 corners_[4];
    Vec2 center_;
    float radius_ = 0;
    Rect bounds_;
};

} // namespace engine
