#pragma once
// A smooth curve through way points (a centripetal-free, uniform Catmull-Rom spline), sampled
// so that a tween along it moves at an even speed.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CatmullRomPath {
public:
    // resolution: samples per segment for measuring the length; at least 1.
    CatmullRomPath(std::vector<Vec3> points, int resolution);

    double length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    // The point at a fraction of the length, in [0, 1] (clamped).
    Vec3 Evaluate(float fraction) const;
    // The point at a parameter along the way points: segment index plus fraction.
    Vec3 PointOnSpline(float u) const;

private:
    std::vector<Vec3> points_;
    std::vector<Vec3> samples_;
    std::vector<double> lengths_; // running length at each sample
};

} // namespace engine
