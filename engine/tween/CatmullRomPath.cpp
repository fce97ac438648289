/*
 * Samples the spline once at construction and records the running length at each sample. Evaluate
 * turns a fraction into a distance, finds the two samples around it and interpolates linearly
 * between them. samples_ and lengths_ must stay the same size, since one index serves both.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

namespace {
// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend it in between.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}
} // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : points_(std::move(points)) {
    resolution = std::max(1, resolution);
    if (points_.empty()) {
        return;
    }
    int segments = static_cast<int>(points_.size()) - 1;
    // The first sample, at length 0, gives each later one a predecessor to measure from: 3 points
    // at resolution 10 yield 2 * 10 + 1 = 21 samples.
    samples_.push_back(points_.front());
    lengths_.push_back(0);
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= resolution; ++i) {
            Vec3 p = PointOnSpline(static_cast<float>(s) + static_cast<float>(i) / resolution);
            lengths_.push_back(lengths_.back() + Vec3::Distance(samples_.back(), p));
            samples_.push_back(p);
        }
    }
}

Vec3 CatmullRomPath::PointOnSpline(float u) const {
    int n = static_cast<int>(points_.size());
    if (n == 0) {
        return {};
    }
    if (n == 1) {
        return points_[0];
    }
    u = std::clamp(u, 0.f, static_cast<float>(n - 1));
    // At the last point u is n - 1; holding s at n - 2 makes t 1 and keeps s + 1 in range.
    int s = std::min(static_cast<int>(u), n - 2);
    float t = u - static_cast<float>(s);
    // The ends repeat their point as the outer control point.
    Vec3 p0 = points_[std::max(s - 1, 0)];
    Vec3 p3 = points_[std::min(s + 2, n - 1)];
    return CatmullRom(p0, points_[s], points_[s + 1], p3, t);
}

Vec3 CatmullRomPath::Evaluate(float fraction) const {
    if (samples_.empty()) {
        return {};
    }
    double total = length();
    if (total <= 0) {
        return samples_.back();
    }
    double d = std::clamp(static_cast<double>(fraction), 0.0, 1.0) * total;
    // Finds the first sample at or beyond d. With lengths 0, 2, 6 and d = 3, i is 2 and t is (3 -
    // 2) / 4 = 0.25.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
    if (it == lengths_.begin()) {
        return samples_.front();
    }
    if (it == lengths_.end()) {
        return samples_.back();
    }
    size_t i = static_cast<size_t>(it - lengths_.begin());
    double span = lengths_[i] - lengths_[i - 1];
    float t = span > 0 ? static_cast<float>((d - lengths_[i - 1]) / span) : 0.f;
    return Vec3::Lerp(samples_[i - 1], samples_[i], t);
}

} // namespace engine
