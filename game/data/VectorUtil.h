#pragma once
// Control points of the curved flights of reward icons: a point beside the middle of the
// straight path, and one below the start for flights that dip before they rise.

#include "engine/core/Math.h"

namespace game {

class VectorUtil {
public:
    // The middle of p1-p2 moved sideways by half the distance times heightOffset, to the left
    // of the direction of flight when leftSide is set.
    static engine::Vec3 CalcMidCurvePoint(engine::Vec3 p1, engine::Vec3 p2, float heightOffset,
                                          bool leftSide);
    // (0.1 x of the mid point, 0.2 below the start, 0).
    static engine::Vec3 CalcBottomCurvePoint(engine::Vec3 p1, engine::Vec3 p2, float heightOffset,
                                             bool leftSide);
};

} // namespace game
