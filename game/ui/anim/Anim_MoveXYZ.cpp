/*
 * Supplies the tweens that move, scale or rotate an object towards `targetVector` over `Duration`,
 * on one axis or on all three. Each GetEntrySequence copies the entry's settings into the
 * animator's own fields before it hands over to Anim_Base, so those fields keep the last entry's
 * values. The move and rotate animators also record a start pose in Awake and write it back in
 * OnDisable.
 */
#include "game/ui/anim/Anim_MoveXYZ.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

using engine::Tweens;

// --- move ---------------------------------------------------------------------------------

void Anim_MoveXYZ::Awake() {
    start_ = Start();
}

engine::Vec3 Anim_MoveXYZ::Start() const {
    return isLocalMove ? transform().localPosition() : transform().position();
}

void Anim_MoveXYZ::OnDisable() {
    // The base goes first, so the position written below stands over whatever the base leaves.
    Anim_Base::OnDisable();
    if (isLocalMove) {
        transform().SetLocalPosition(start_);
    } else {
        transform().SetPosition(start_);
    }
}

engine::SequenceHandle Anim_MoveXYZ::GetEntrySequence(const MethodEntry& entry) {
    // The Method functions read this field when they build a tween, so it must be set before the
    // base is asked for the sequence.
    isLocalMove = entry.isLocalMove;
    return Anim_Base::GetEntrySequence(entry);
}

engine::TweenHandle Anim_MoveXYZ::MethodX() {
    return isLocalMove ? Tweens::LocalMoveX(transform(), targetVector.x, Duration)
                       : Tweens::MoveX(transform(), targetVector.x, Duration);
}

engine::TweenHandle Anim_MoveXYZ::MethodY() {
    return isLocalMove ? Tweens::LocalMoveY(transform(), targetVector.y, Duration)
                       : Tweens::MoveY(transform(), targetVector.y, Duration);
}

engine::TweenHandle Anim_MoveXYZ::MethodZ() {
    auto& t = transform();
    // Copied into the lambdas, so a later entry that changes `isLocalMove` does not switch the
    // space of a tween already built.
    const bool local = isLocalMove;
    auto get = [&t, local] { return local ? t.localPosition().z : t.position().z; };
    auto set = [&t, local](float z) {
        // The whole position is read afresh at each step and only z is replaced, so x and y stay
        // free for other tweens.
        auto p = local ? t.localPosition() : t.position();
        p.z = z;
        local ? t.SetLocalPosition(p) : t.SetPosition(p);
    };
    return Tweens::To(t, get, set, targetVector.z, Duration);
}

engine::TweenHandle Anim_MoveXYZ::MethodXYZ() {
    return isLocalMove ? Tweens::LocalMove(transform(), targetVector, Duration)
                       : Tweens::Move(transform(), targetVector, Duration);
}

// --- scale --------------------------------------------------------------------------------

void Anim_ScaleXYZ::StartAnimation() {
    // Set before the base starts, so a replay begins at the start scale and not where the last run
    // ended.
    transform().SetLocalScale(startLocalScale);
    Anim_Base::StartAnimation();
}

engine::SequenceHandle Anim_ScaleXYZ::GetEntrySequence(const MethodEntry& entry) {
    // ToggleScale shrinks or grows back to this value too, so an entry also changes where the
    // toggle returns.
    startLocalScale = entry.startLocalScale;
    return Anim_Base::GetEntrySequence(entry);
}

// Tweens one component of the scale: 0 is x, 1 is y and anything else is z. With axis 1 and a
// target of {2, 3, 4}, y runs from its present value to 3 while x and z are left alone.
engine::TweenHandle Anim_ScaleXYZ::AxisTo(int axis) {
    auto& t = transform();
    auto get = [&t, axis] {
        auto s = t.localScale();
        return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    };
    auto set = [&t, axis](float v) {
        auto s = t.localScale();
        (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
        t.SetLocalScale(s);
    };
    const float to = axis == 0 ? targetVector.x : axis == 1 ? targetVector.y : targetVector.z;
    return Tweens::To(t, get, set, to, Duration);
}

engine::TweenHandle Anim_ScaleXYZ::MethodX() {
    return AxisTo(0);
}

engine::TweenHandle Anim_ScaleXYZ::MethodY() {
    return AxisTo(1);
}

engine::TweenHandle Anim_ScaleXYZ::MethodZ() {
    return AxisTo(2);
}

engine::TweenHandle Anim_ScaleXYZ::MethodXYZ() {
    return Tweens::Scale(transform(), targetVector, Duration);
}

void Anim_ScaleXYZ::ToggleScale() {
    // Two scale tweens would fight over the same transform, so the running toggle goes first.
    toggle_.Kill();
    toggle_ = Tweens::Sequence();
    toggle_.Append(Tweens::Scale(transform(), isScaled_ ? startLocalScale : targetVector, Duration)
                       .SetEase(EaseType));
    toggle_.SetLink(transform());
    // Flipped as the tween starts, not when it ends, so a second call halfway through turns back
    // from the scale reached so far.
    isScaled_ = !isScaled_;
}

// --- rotate -------------------------------------------------------------------------------

void Anim_RotateXYZ::Awake() {
    // Kept for two uses: the pose to restore on disable, and the angles of the axes that a
    // single-axis turn holds still.
    start_ = isLocalRotate ? transform().localEulerAngles() : transform().eulerAngles();
}

void Anim_RotateXYZ::OnDisable() {
    Anim_Base::OnDisable();
    if (isLocalRotate) {
        transform().SetLocalEulerAngles(start_);
    } else {
        transform().SetEulerAngles(start_);
    }
}

engine::SequenceHandle Anim_RotateXYZ::GetEntrySequence(const MethodEntry& entry) {
    isLocalRotate = entry.isLocalRotate;
    rotateMode = entry.rotateMode;
    return Anim_Base::GetEntrySequence(entry);
}

engine::TweenHandle Anim_RotateXYZ::RotateTo(engine::Vec3 angles) {
    return isLocalRotate ? Tweens::LocalRotate(transform(), angles, Duration, rotateMode)
                         : Tweens::Rotate(transform(), angles, Duration, rotateMode);
}

engine::TweenHandle Anim_RotateXYZ::MethodX() {
    // With a start of {0, 45, 0} and a target x of 90 this turns to {90, 45, 0}. The held axes
    // take their angles from Awake, not from the present rotation.
    return RotateTo({targetVector.x, start_.y, start_.z});
}

engine::TweenHandle Anim_RotateXYZ::MethodY() {
    return RotateTo({start_.x, targetVector.y, start_.z});
}

engine::TweenHandle Anim_RotateXYZ::MethodZ() {
    return RotateTo({start_.x, start_.y, targetVector.z});
}

engine::TweenHandle Anim_RotateXYZ::MethodXYZ() {
    return RotateTo(targetVector);
}

} // namespace game
