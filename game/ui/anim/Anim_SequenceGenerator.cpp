/*
 * Builds one sequence from a list of entries and runs it on the object. Awake finds the animators
 * and records the start position and scale; then OnEnable or the first Update calls RunSequence,
 * depending on `ExecutionType`. RunSequence gets each entry's step from StepOf and adds it to the
 * sequence, which `running_` holds until it completes or the object is disabled.
 */
#include "game/ui/anim/Anim_SequenceGenerator.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr const char* kLog = "Anim_SequenceGenerator";
}

void Anim_SequenceGenerator::Awake() {
    try {
        // One missing reference is enough to look up all three again, which replaces those already
        // set.
        if (!moveAnim || !scaleAnim || !rotateAnim) {
            moveAnim = GetComponent<Anim_MoveXYZ>();
            scaleAnim = GetComponent<Anim_ScaleXYZ>();
            rotateAnim = GetComponent<Anim_RotateXYZ>();
        }
        ready_ = moveAnim && scaleAnim && rotateAnim;
    } catch (const std::exception& e) {
        engine::Log::Error(kLog, "[Anim_SequenceGenerator] Failed to initialize components: {}",
                           e.what());
        ready_ = false;
    }
    if (ready_) {
        startPosition_ = transform().localPosition();
        startScale_ = transform().localScale();
    } else {
        SetEnabled(false);
    }
}

void Anim_SequenceGenerator::OnEnable() {
    if (ready_ && ExecutionType == ExecutionMethod::WhenShown) {
        RunSequence();
    }
}

void Anim_SequenceGenerator::Update() {
    // The flag is not reset on disable, so AtFirstUpdate runs once in the component's life and not
    // at each show.
    if (updated_) {
        return;
    }
    updated_ = true;
    if (ExecutionType == ExecutionMethod::AtFirstUpdate) {
        RunSequence();
    }
}

void Anim_SequenceGenerator::OnDisable() {
    if (running_.IsPlaying()) {
        running_.Kill();
    }
    running_ = {};
    transform().SetLocalPosition(startPosition_);
    transform().SetLocalScale(startScale_);
    transform().SetLocalEulerAngles({0, 0, 0});
}

engine::SequenceHandle Anim_SequenceGenerator::StepOf(const MethodEntry& entry) {
    switch (entry.MethodType) {
    case MethodOptions::MoveTween:
        return moveAnim->GetEntrySequence(entry);
    case MethodOptions::ScaleTween:
        return scaleAnim->GetEntrySequence(entry);
    case MethodOptions::RotateTween:
        return rotateAnim->GetEntrySequence(entry);
    case MethodOptions::None:
    case MethodOptions::CustomTween:
        break;
    }
    // These kinds have no animator, so they become a pause: a Duration of 0.5 holds the next
    // appended step back by half a second.
    auto wait = engine::Tweens::Sequence();
    wait.AppendInterval(entry.Duration);
    return wait;
}

void Anim_SequenceGenerator::RunSequence() {
    if (sequence.empty()) {
        engine::Log::Warn(kLog, "[Anim_SequenceGenerator] No sequence entries defined.");
        return;
    }
    try {
        running_.Kill();
        auto seq = engine::Tweens::Sequence();
        for (const auto& entry : sequence) {
            engine::SequenceHandle step;
            try {
                step = StepOf(entry);
            } catch (const std::exception& e) {
                // Only the failed entry is dropped. An entry joined after it then runs with the
                // last step that was added.
                engine::Log::Error(
                    kLog, "[Anim_SequenceGenerator] Failed to create entry sequence: {}", e.what());
                continue;
            }
            // Appended steps of 1 second each with a joined step of 0.5 between them last 2
            // seconds, as the joined one runs inside the first.
            if (entry.SequenceType == SequenceOptions::Join) {
                seq.Join(step);
            } else {
                seq.Append(step);
            }
        }
        // The callback tests this reference before it touches the component, which may be gone
        // when the sequence ends.
        engine::Ref<Anim_SequenceGenerator> self(this);
        seq.SetTarget(transform()).SetLoops(LoopCount, seqLoopType).OnComplete([self] {
            if (self) {
                self->running_ = {};
            }
        });
        running_ = seq;
    } catch (const std::exception& e) {
        engine::Log::Error(kLog, "[Anim_SequenceGenerator] Failed to run sequence: {}", e.what());
        running_.Kill();
    }
}

} // namespace game
