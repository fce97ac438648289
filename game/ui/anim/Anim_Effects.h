#pragma once
// Small self-running effects: an endless turn, the splash's turning dim image, a pulsing dot
// and a title text. Each starts when its object shows and stops when it hides.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

// A title label that sets its own text each time it shows. The wave settings are kept with it
// for a per-letter wave; the label has no per-letter geometry, so the sequence it plays has no
// steps and the title stands still.
class TMP_WaveAnimation : public engine::Component {
public:
    static constexpr const char* kTitle = "VORLIM PASK";

    engine::Ref<engine::Text> label;
    float animationDuration = 2;
    float waveHeight = 10;
    float wavesPerSecond = 2;
    float characterDelay = 0.05f;

    void AnimateText(const std::string& text);
    const engine::SequenceHandle& running() const { return sequence_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SequenceHandle sequence_;
};

} // namespace game
