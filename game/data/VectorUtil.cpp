/*
 * Computes control points for curved flights; the sideways direction comes from x and y alone, the
 * distance from all three axes.
 */
#include "game/data/VectorUtil.h"

namespace game {

engine::Vec3 VectorUtil::CalcMidCurvePoint(engine::Vec3 p1, engine::Vec3 p2, float heightOffset,
                                           bool leftSide) {
    engine::Vec2 d{p2.x - p1.x, p2.y - p1.y};
    float a = d.Length();
    // A quarter turn to the left; a path without length in x and y stays unbent. From (0,0) to
    // (4,0) with heightOffset 0.5, the left point is (2,1).
    engine::Vec3 perp = a > 0.00001f ? engine::Vec3{-d.y / a, d.x / a, 0} : engine::Vec3{};
    float offset = (p2 - p1).Length() * 0.5f * heightOffset;
    engine::Vec3 mid = (p1 + p2) * 0.5f;
    return leftSide ? mid + perp * offset : mid - perp * offset;
}

engine::Vec3 VectorUtil::CalcBottomCurvePoint(engine::Vec3 p1, engine::Vec3 p2, float heightOffset,
                                              bool leftSide) {
    engine::Vec3 m = CalcMidCurvePoint(p1, p2, heightOffset, leftSide);
    return {0.1f * m.x, p1.y - 0.2f, 0};
}

} // namespace game
