/*
 * Builds box and circle outlines in world space and tests them against points, each other and
 * rays. A box is the square from -1 to 1 sent through an affine map, so point and ray tests run in
 * that unit space through the inverse, while overlaps use the world corners. Bounds are computed
 * at build time and let Overlaps reject distant pairs early. Edges count as inside for Contains,
 * but shapes that merely touch do not overlap.
 */
#include "engine/physics2d/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Projects p on the line and clamps to the segment's ends. For p (3,1) and a segment from (0,0) to
// (2,0), t is 6/4, clamped to 1, so the distance is measured to (2,0). A segment of no length is
// treated as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).Length();
}

// Projects the corners of a box on an axis.
void Project(const Vec2* corners, Vec2 axis, float& lo, float& hi) {
    lo = hi = Vec2::Dot(corners[0], axis);
    for (int i = 1; i < 4; ++i) {
        float v = Vec2::Dot(corners[i], axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Two convex shapes are apart exactly when some edge normal separates their projections. Opposite
// edges are parallel, so two edges of each box are enough. The axes stay unnormalized because
// projections are only compared on the same axis.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
    for (const Shape2D* s : {&a, &b}) {
        const Vec2* c = s->corners();
        for (int i = 0; i < 2; ++i) {
            Vec2 edge = c[i + 1] - c[i];
            Vec2 axis{-edge.y, edge.x};
            if (axis.SqrLength() < 1e-20f) {
                continue;
            }
            float alo, ahi, blo, bhi;
            Project(a.corners(), axis, alo, ahi);
            Project(b.corners(), axis, blo, bhi);
            if (ahi <= blo || bhi <= alo) {
                return false;
            }
        }
    }
    return true;
}

bool BoxCircle(const Shape2D& box, const Shape2D& circle) {
    // Needed for a small circle deep inside the box, which is farther than its radius from every
    // edge.
    if (box.Contains(circle.center())) {
        return true;
    }
    const Vec2* c = box.corners();
    for (int i = 0; i < 4; ++i) {
        if (SegmentDistance(circle.center(), c[i], c[(i + 1) % 4]) < circle.radius()) {
            return true;
        }
    }
    return false;
}

} // namespace

Shape2D Shape2D::Box(const Affine& m, Vec2 offset, Vec2 size) {
    Shape2D s;
    s.kind_ = Kind::Box;
    Vec2 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    Affine local{half.x, 0, 0, half.y, offset.x, offset.y, 0};
    s.unitToWorld_ = m * local;
    float det = s.unitToWorld_.a * s.unitToWorld_.d - s.unitToWorld_.b * s.unitToWorld_.c;
    // A box flattened to a line or point has no usable inverse, so this flag makes containment,
    // overlap and ray tests report no hit.
    s.degenerate_ = std::fabs(det) < 1e-12f;
    s.worldToUnit_ = s.unitToWorld_.Inverse();
    const Vec2 unit[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = -lo;
    for (int i = 0; i < 4; ++i) {
        s.corners_[i] = s.unitToWorld_.Apply(Vec3(unit[i])).xy();
        lo = {std::min(lo.x, s.corners_[i].x), std::min(lo.y, s.corners_[i].y)};
        hi = {std::max(hi.x, s.corners_[i].x), std::max(hi.y, s.corners_[i].y)};
    }
    s.center_ = s.unitToWorld_.Apply(Vec3{}).xy();
    s.bounds_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return s;
}

Shape2D Shape2D::Circle(const Affine& m, Vec2 offset, float radius, Vec2 scale) {
    Shape2D s;
    s.kind_ = Kind::Circle;
    s.center_ = m.Apply(Vec3(offset)).xy();
    // The outline stays a circle under uneven scale: radius 0.5 with scale (2, 3) gives 1.5.
    s.radius_ = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    s.bounds_ = {s.center_.x - s.radius_, s.center_.y - s.radius_, s.radius_ * 2, s.radius_ * 2};
    return s;
}

bool Shape2D::Contains(Vec2 p) const {
    if (kind_ == Kind::Circle) {
        return (p - center_).SqrLength() <= radius_ * radius_ && radius_ > 0;
    }
    if (degenerate_) {
        return false;
    }
    Vec2 u = worldToUnit_.Apply(Vec3(p)).xy();
    return std::fabs(u.x) <= 1 && std::fabs(u.y) <= 1;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (!bounds_.Overlaps(o.bounds_)) {
        return false;
    }
    if (kind_ == Kind::Circle && o.kind_ == Kind::Circle) {
        float r = radius_ + o.radius_;
        return (center_ - o.center_).SqrLength() < r * r;
    }
    if (kind_ == Kind::Box && o.kind_ == Kind::Box) {
        return !degenerate_ && !o.degenerate_ && BoxBox(*this, o);
    }
    const Shape2D& box = kind_ == Kind::Box ? *this : o;
    const Shape2D& circle = kind_ == Kind::Box ? o : *this;
    return !box.degenerate_ && BoxCircle(box, circle);
}

bool Shape2D::Raycast(Vec2 origin, Vec2 dir, float distance, float& hitDistance,
                      Vec2& normal) const {
    if (Contains(origin)) {
        hitDistance = 0;
        // A ray starting inside has no entry side, so the normal simply faces back along the ray.
        normal = -dir;
        return true;
    }
    if (distance <= 0) {
        return false;
    }
    if (kind_ == Kind::Circle) {
        Vec2 m = origin - center_;
        float b = Vec2::Dot(m, dir);
        float c = m.SqrLength() - radius_ * radius_;
        float disc = b * b - c;
        if (disc < 0) {
            return false;
        }
        // The nearer root of the quadratic, which assumes dir has unit length. From (-5,0) along
        // (1,0) to a unit circle at the origin, b is -5, c is 24 and disc is 1, so t is 4.
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > distance) {
            return false;
        }
        hitDistance = t;
        normal = (origin + dir * t - center_).Normalized();
        return true;
    }
    if (degenerate_) {
        return false;
    }
    // In the box's unit space the segment keeps its parameter, so the slab test gives the
    // fraction of the segment directly.
    Vec2 o = worldToUnit_.Apply(Vec3(origin)).xy();
    Vec2 d = worldToUnit_.ApplyVector(dir * distance);
    float tEnter = 0, tExit = 1;
    int axis = -1;
    float sign = 0;
    const float od[2][2] = {{o.x, d.x}, {o.y, d.y}};
    for (int i = 0; i < 2; ++i) {
        float oi = od[i][0], di = od[i][1];
        if (std::fabs(di) < 1e-12f) {
            // Parallel to this pair of sides, the ray stays outside for good if it starts outside;
            // otherwise this axis sets no limit.
            if (std::fabs(oi) > 1) {
                return false;
            }
            continue;
        }
        // Fractions where the segment crosses the two sides: oi -3 and di 4 give 0.5 and 1. Entry
        // is then through the -1 side, hence the sign -1; the swap covers travel the other way.
        float t0 = (-1 - oi) / di, t1 = (1 - oi) / di;
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) {
            return false;
        }
    }
    if (axis < 0) {
        return false;
    }
    hitDistance = tEnter * distance;
    // Normals go back to the world through the transpose of the inverse map.
    Vec2 n = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
    const Affine& w = worldToUnit_;
    normal = Vec2{w.a * n.x + w.b * n.y, w.c * n.x + w.d * n.y}.Normalized();
    return true;
}

} // namespace engine
