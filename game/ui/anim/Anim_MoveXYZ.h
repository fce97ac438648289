#pragma once
// Moves its object to `targetVector` (one axis or all three, local or world) and, when hidden,
// puts it back where it was when the animator woke.

#include "engine/core/Math.h"
#include "game/ui/anim/Anim_Base.h"

namespace game {

class Anim_MoveXYZ : public Anim_Base {
public:
    bool isLocalMove = false;

    engine::SequenceHandle GetEntrySequence(const MethodEntry& entry) override;

protected:
    void Awake() override;
    void OnDisable() override;
    engine::TweenHandle MethodX() override;
    engine::TweenHandle MethodY() override;
    engine::TweenHandle MethodZ() override;
    engine::TweenHandle MethodXYZ() override;

private:
    engine::Vec3 Start() const;
    engine::Vec3 start_{};
};

class Anim_ScaleXYZ : public Anim_Base {
public:
    engine::Vec3 startLocalScale{1, 1, 1};

    void StartAnimation() override;
    engine::SequenceHandle GetEntrySequence(const MethodEntry& entry) override;
    // Scales to the target, or back to the start when it is there.
    void ToggleScale();

protected:
    engine::TweenHandle MethodX() override;
    engine::TweenHandle MethodY() override;
    engine::TweenHandle MethodZ() override;
    engine::TweenHandle MethodXYZ() override;

private:
    engine::TweenHandle AxisTo(int axis);
    bool isScaled_ = false;
    engine::SequenceHandle toggle_;
};

class Anim_RotateXYZ : public Anim_Base {
public:
    bool isLocalRotate = false;
    engine::RotateMode rotateMode = engine::RotateMode::Shortest;

    engine::SequenceHandle GetEntrySequence(const MethodEntry& entry) override;

protected:
    void Awake() override;
    void OnDisable() override;
    engine::TweenHandle MethodX() override;
    engine::TweenHandle MethodY() override;
    engine::TweenHandle MethodZ() override;
    engine::TweenHandle MethodXYZ() override;

private:
    engine::TweenHandle RotateTo(engine::Vec3 angles);
    engine::Vec3 start_{};
};

} // namespace game
