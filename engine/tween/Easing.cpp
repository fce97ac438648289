/*
 * Computes each curve directly from t and keeps no state. Apart from Linear, an Out curve is its
 * In curve turned around, 1 - f(1 - t), and an InOut curve joins a half-size In and a half-size
 * Out at t = 0.5. For bounce and elastic the helpers hold the Out form, and the other two forms
 * are derived from it.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Joined parabolas of equal steepness, each lifted so that it meets its neighbour at 1. The first
// ends at t = 1 / d, where n * t * t is 7.5625 / 2.75² = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        // Centres the parabola midway between 1 / d and 2 / d. At both ends t is 0.5 / d in size,
        // giving 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic oscillation after the start, for t in (0, 1).
float OutElastic(float t, float amplitude, float period) {
    float p = period > 0 ? period : 0.3f;
    // asin(1 / a) is defined only for a of at least 1.
    float a = std::max(1.f, amplitude);
    // This phase shift makes the sine -1 / a at t = 0, so the curve starts at 0. With a = 1 and p
    // = 0.3, s is p / 4 = 0.075.
    float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}
} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The second half mirrors the first: t = 0.75 gives 1 - 0.5² / 2 = 0.875, and t = 0.25
        // gives 0.125.
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart:
        return std::pow(t, 4.f);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * std::pow(t, 4.f) : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint:
        return std::pow(t, 5.f);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::InExpo:
        // The power is still about 0.001 at t = 0, so the start is returned exactly.
        return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0 || t >= 1) {
            return t <= 0 ? 0 : 1;
        }
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        // The floor of 0 keeps sqrt from returning NaN if t lands slightly above 1.
        return 1 - std::sqrt(std::max(0.f, 1 - t * t));
    case Ease::OutCirc:
        return std::sqrt(std::max(0.f, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t))) / 2
                        : (std::sqrt(std::max(0.f, 1 - std::pow(-2 * t + 2, 2.f))) + 1) / 2;
    case Ease::InBack:
        // The subtracted term pulls the curve below 0 first: with s = 1.70158, t = 0.5 gives about
        // -0.088.
        return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, which also halves its overshoot; the larger factor
        // offsets that.
        float c = s * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c + 1) * 2 * t - c)) / 2
                        : (std::pow(2 * t - 2, 2.f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
        // The decaying sine need not be zero at the helper's t = 1, so both ends are returned
        // exactly.
        if (t <= 0 || t >= 1) {
            return t <= 0 ? 0 : 1;
        }
        return 1 - OutElastic(1 - t, overshoot, period);
    case Ease::OutElastic:
        if (t <= 0 || t >= 1) {
            return t <= 0 ? 0 : 1;
        }
        return OutElastic(t, overshoot, period);
    case Ease::InOutElastic:
        if (t <= 0 || t >= 1) {
            return t <= 0 ? 0 : 1;
        }
        return t < 0.5f ? (1 - OutElastic(1 - 2 * t, overshoot, period)) / 2
                        : (OutElastic(2 * t - 1, overshoot, period) + 1) / 2;
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only when ease holds a value outside the enumerators, which then runs linearly.
    return t;
}

} // namespace engine
