#pragma once
// Strings steps of the move, scale and rotate animators on the same object into one sequence:
// each entry is a step of one animator (or a plain wait), appended after the previous step or
// joined to run with it. Without all three animators on its object it switches itself off.
// When hidden it stops and puts the object back as it found it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenOptions.h"
#include "game/ui/anim/Anim_Base.h"
#include "game/ui/anim/Anim_MoveXYZ.h"

namespace game {

class Anim_SequenceGenerator : public engine::Component {
public:
    ExecutionMethod ExecutionType = ExecutionMethod::WhenShown;
    int32_t LoopCount = 0;
    engine::LoopType seqLoopType = engine::LoopType::Restart;
    std::vector<MethodEntry> sequence;
    engine::Ref<Anim_MoveXYZ> moveAnim;
    engine::Ref<Anim_ScaleXYZ> scaleAnim;
    engine::Ref<Anim_RotateXYZ> rotateAnim;

    void RunSequence();
    bool ready() const { return ready_; }
    const engine::SequenceHandle& running() const { return running_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::SequenceHandle StepOf(const MethodEntry& entry);

    bool ready_ = false;
    bool updated_ = false;
    engine::Vec3 startPosition_{};
    engine::Vec3 startScale_{1, 1, 1};
    engine::SequenceHandle running_;
};

} // namespace game
