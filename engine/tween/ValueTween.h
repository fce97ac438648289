#pragma once
// A tween of one value (float, Vec2, Vec3 or Color) reached through a getter and a setter.
// Moves, scales, rotations, paths and punches are value tweens with their own rules for the
// end value and the curve between start and end.

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
inline float TweenAdd(float a, float b) {
    return a + b;
}
inline Vec2 TweenAdd(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 TweenAdd(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float TweenScale(float a, float s) {
    return a * s;
}
inline Vec2 TweenScale(Vec2 a, float s) {
    return a * s;
}
inline Vec3 TweenScale(Vec3 a, float s) {
    return a * s;
}
inline Color TweenScale(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
template <class V>
V TweenSub(V a, V b) {
    return TweenAdd(a, TweenScale(b, -1.f));
}
template <class V>
V TweenLerp(V a, V b, float t) {
    return TweenAdd(a, TweenScale(TweenSub(b, a), t));
}
inline double TweenDistance(float a, float b) {
    return std::fabs(b - a);
}
inline double TweenDistance(Vec2 a, Vec2 b) {
    return Vec2::Distance(a, b);
}
inline double TweenDistance(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b);
}
inline double TweenDistance(Color a, Color b) {
    return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) +
                     (b.b - a.b) * (b.b - a.b) + (b.a - a.a) * (b.a - a.a));
}
} // namespace detail

template <class V>
class ValueTween : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    ValueTween(Getter getter, Setter setter, V end, float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(end) {
        duration = seconds;
    }

    // Adjusts the start and end once read (rotation modes, paths).
    std::function<void(V& start, V& end)> resolve;
    // The value at an eased progress, instead of a straight line (paths, punches).
    std::function<V(const V& start, const V& end, float eased)> evaluate;
    // The distance a speed-based tween covers, instead of the straight one (paths).
    std::function<double(const V& start, const V& end)> length;

    const V& startValue() const { return start_; }
    const V& endValue() const { return end_; }

protected:
    void Startup() override {
        start_ = getter_();
        end_ = relative ? detail::TweenAdd(start_, endValue_) : endValue_;
        if (resolve) {
            resolve(start_, end_);
        }
        if (speedBased) {
            double distance = length ? length(start_, end_) : detail::TweenDistance(start_, end_);
            duration = duration > 0 ? static_cast<float>(distance / duration) : 0.f;
        }
    }

    void Apply(float eased, int loopIndex) override {
        V value = evaluate ? evaluate(start_, end_, eased) : detail::TweenLerp(start_, end_, eased);
        if (loopType == LoopType::Incremental && loopIndex > 0) {
            value = detail::TweenAdd(value, detail::TweenScale(detail::TweenSub(end_, start_),
                                                               static_cast<float>(loopIndex)));
        }
        setter_(value);
    }

private:
    Getter getter_;
    Setter setter_;
    V endValue_;
    V start_{};
    V end_{};
};

} // namespace engine
