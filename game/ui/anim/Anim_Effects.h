#pragma once
// Small self-running effects: an endless turn, the splash's turning dim image and a pulsing
// dot. Each starts when its object shows and stops when it hides.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace game {

// Turns about z at `rotationSpeed` degrees a second, each turn going on from the last.
class Anim_ContinuousRotation : public engine::Component {
public:
    float rotationSpeed = 360;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle tween_;
};

// Turns the dim image once every `duration` seconds, for as long as it shows.
class StartDim : public engine::Component {
public:
    engine::Ref<engine::Image> dimImage;
    float duration = 4;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Pulses to `targetScale` and back, `loopCount` times, from the scale it woke with.
class OneTimeDotEffect : public engine::Component {
public:
    float targetScale = 1.2f;
    float durationTime = 0.5f;
    int32_t loopCount = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vec3 origin_{1, 1, 1};
};

} // namespace game
