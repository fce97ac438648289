/*
 * Shrinks the transform on pointer down and tweens it back to its resting scale on pointer up, or
 * sets it to scale 1 when disabled.
 */
#include "game/ui/ButtonPress.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void ButtonPress::OnPointerDown(engine::PointerEventData&) {
    if (!enabled) {
        transform().SetLocalScale({1, 1, 1});
        return;
    }
    if (!useStandAlone && !isPressing_) {
        return;
    }
    // The -1 start value means not yet taken; capturing once keeps a press during the release
    // tween from storing a half-grown scale.
    if (std::abs(defaultScale_.x + 1) < 0.1f) {
        defaultScale_ = transform().localScale();
    }
    // A release tween still running would overwrite the pressed scale.
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale({defaultScale_.x * onClickSize, defaultScale_.y * onClickSize,
                               defaultScale_.z * onClickSize});
}

void ButtonPress::OnPointerUp(engine::PointerEventData&) {
    if (!enabled) {
        transform().SetLocalScale({1, 1, 1});
        return;
    }
    if (useStandAlone || isPressing_) {
        engine::Tweens::Scale(transform(), defaultScale_, kReleaseSeconds).SetTarget(transform());
    }
}

} // namespace game
