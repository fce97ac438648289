#pragma once
// The easing curves a tween's progress runs through. Every curve maps 0 to 0 and 1 to 1; the
// back and elastic curves leave [0, 1] on the way.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    // The eased value at t in [0, 1]. overshoot shapes the back curves and is the amplitude
    // of the elastic ones (at least 1); period is the elastic period (0: the usual 0.3).
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot,
                          float period = 0);
};

} // namespace engine
