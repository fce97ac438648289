/*
 * Blinks an image while its object is enabled. Awake caches the image and hides the object,
 * OnEnable builds a fresh blink and OnDisable kills it.
 */
#include "game/ui/library/Indicator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace game {

void Indicator::Awake() {
    image_ = GetComponent<engine::Image>();
    OnIndicator(false);
}

void Indicator::OnIndicator(bool on) {
    gameObject().SetActive(on);
}

void Indicator::OnEnable() {
    blink_.Kill();
    if (!image_) {
        return;
    }
    // One pass is a fade down and a fade up: 1 second at the default 0.5 each.
    blink_ = engine::Tweens::Sequence();
    blink_.Append(engine::UITweens::Fade(*image_, minAlpha, blinkDuration))
        .Append(engine::UITweens::Fade(*image_, maxAlpha, blinkDuration))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetLink(gameObject());
}

void Indicator::OnDisable() {
    blink_.Kill();
}

} // namespace game
