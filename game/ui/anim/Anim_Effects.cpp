/*
 * Starts tweens when an object is enabled and kills them when it is disabled. Two of the effects
 * turn a transform, one pulses its scale and one writes a title. The continuous turn and the title
 * keep a handle to what they started, while the other two kill by the transform their tween was
 * made on.
 */
#include "game/ui/anim/Anim_Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

using engine::Tweens;

void Anim_ContinuousRotation::OnEnable() {
    // Zero would divide by zero below, and a negative speed would give a negative duration.
    if (rotationSpeed <= 0) {
        return;
    }
    // One turn lasts 360 / rotationSpeed seconds: at 90 degrees a second, 4 seconds.
    tween_ = Tweens::LocalRotate(transform(), {0, 0, 360}, 360 / rotationSpeed,
                                 engine::RotateMode::Beyond360)
                 .SetRelative()
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Incremental);
}

void Anim_ContinuousRotation::OnDisable() {
    tween_.Kill();
}

void StartDim::OnEnable() {
    if (!dimImage) {
        return;
    }
    Tweens::LocalRotate(dimImage->transform(), {0, 0, 360}, duration, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void StartDim::OnDisable() {
    if (dimImage) {
        Tweens::Kill(&dimImage->transform());
    }
}

void OneTimeDotEffect::Awake() {
    origin_ = transform().localScale();
}

void OneTimeDotEffect::OnEnable() {
    // The last pulse may have been killed halfway, so the scale is reset before a new one starts
    // from it.
    transform().SetLocalScale(origin_);
    Tweens::Scale(transform(), targetScale, durationTime)
        .SetLoops(loopCount, engine::LoopType::Yoyo);
}

void OneTimeDotEffect::OnDisable() {
    Tweens::Kill(&transform());
}

void TMP_WaveAnimation::Awake() {
    if (!label) {
        label = GetComponent<engine::Text>();
    }
    if (!label) {
        engine::Log::Error("TMP_WaveAnimation", "{} has no text label", gameObject().name());
    }
}

void TMP_WaveAnimation::OnEnable() {
    AnimateText(kTitle);
}

void TMP_WaveAnimation::OnDisable() {
    sequence_.Kill();
}

void TMP_WaveAnimation::AnimateText(const std::string& text) {
    if (!label) {
        return;
    }
    label->SetText(text);
    sequence_.Kill();
    sequence_ = Tweens::Sequence();
}

} // namespace game
