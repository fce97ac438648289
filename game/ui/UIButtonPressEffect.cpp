/*
 * Shrinks a button while it is pressed and tweens it back on release.
 */
#include "game/ui/UIButtonPressEffect.h"

#include "engine/tween/Tweens.h"

namespace game {

void UIButtonPressEffect::OnPointerDown(engine::PointerEventData&) {
    // Otherwise a release tween still running would grow the button again.
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale(defaultScale * scaleDownRatio);
}

void UIButtonPressEffect::OnPointerUp(engine::PointerEventData&) {
    engine::Tweens::Scale(transform(), defaultScale, kReleaseSeconds);
}

} // namespace game
