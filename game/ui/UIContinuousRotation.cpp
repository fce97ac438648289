/*
 * Spins the object by an endless tween that starts on enable and is killed on disable.
 */
#include "game/ui/UIContinuousRotation.h"

#include "engine/tween/Tweens.h"

namespace game {

void UIContinuousRotation::OnEnable() {
    // Also keeps the division below from dividing by zero.
    if (rotationSpeed <= 0) {
        return;
    }
    // The duration is that of one turn: at 90 degrees a second, 360 / 90 gives 4 seconds.
    rotationTweener_ = engine::Tweens::LocalRotate(transform(), {0, 0, 360}, 360 / rotationSpeed,
                                                   engine::RotateMode::Beyond360)
                           .SetRelative()
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Incremental);
}

void UIContinuousRotation::OnDisable() {
    rotationTweener_.Kill();
}

} // namespace game
