#pragma once
// Self-running tween animators that a screen puts on an object and sets up in its builder:
// each moves, scales or rotates its object along X, Y, Z or all three, with a start delay, a
// pause after each run, an ease and loops, and starts by itself when the object is shown (or
// at its first update, or only as a step of an Anim_SequenceGenerator). Hiding the object
// kills the animation; the move and rotate animators put the object back where they found it.
//
// Add an animator while its object is hidden (screens are built hidden): it takes its start
// pose when it wakes and starts on the first show.
//
//   auto* bob = icon->AddComponent<Anim_MoveXYZ>();
//   bob->isLocalMove = true;
//   bob->tweenType = TweenAxisType::Type_Y;
//   bob->targetVector = {0, 12, 0};   // up and down for ever, from when the icon shows

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace game {

// When an animator starts by itself.
enum class ExecutionMethod : int32_t { WhenShown = 0, AtFirstUpdate = 1, None = 2 };
// Which axes it animates.
enum class TweenAxisType : int32_t { Type_X = 0, Type_Y = 1, Type_Z = 2, Type_XYZ = 3 };
// The step kinds of a sequence generator, and how a step joins the one before it.
enum class MethodOptions : int32_t {
    None = 0,
    MoveTween = 1,
    ScaleTween = 2,
    RotateTween = 3,
    CustomTween = 4
};
enum class SequenceOptions : int32_t { Append = 0, Join = 1 };

// One step of a sequence generator.
struct MethodEntry {
    MethodOptions MethodType = MethodOptions::None;
    SequenceOptions SequenceType = SequenceOptions::Append;
    TweenAxisType TweenType = TweenAxisType::Type_X;
    engine::Ease EaseType = engine::Ease::OutQuad;
    engine::LoopType LoopType = engine::LoopType::Yoyo;
    engine::Vec3 targetVector{};
    float Duration = 1;
    bool isLocalMove = false;
    engine::Vec3 startLocalScale{1, 1, 1};
    bool isLocalRotate = false;
    engine::RotateMode rotateMode = engine::RotateMode::Shortest;
};

class Anim_Base : public engine::Component {
public:
    ExecutionMethod executionMethod = ExecutionMethod::WhenShown;
    TweenAxisType tweenType = TweenAxisType::Type_X;
    engine::Ease EaseType = engine::Ease::OutQuad;
    engine::LoopType loopType = engine::LoopType::Yoyo;
    engine::Vec3 targetVector{};
    float Duration = 1;
    float startDelay = 0;
    float loopDelay = 0;
    // -1 loops for ever.
    int32_t loopCount = -1;

    // Builds the sequence and plays it.
    virtual void StartAnimation();
    // Takes an entry's settings and gives its sequence, unplayed loops aside (a generator's
    // step runs once).
    virtual engine::SequenceHandle GetEntrySequence(const MethodEntry& entry);

    const engine::SequenceHandle& sequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The tween factories, one per axis choice; the base makes none.
    virtual engine::TweenHandle MethodX() { return {}; }
    virtual engine::TweenHandle MethodY() { return {}; }
    virtual engine::TweenHandle MethodZ() { return {}; }
    virtual engine::TweenHandle MethodXYZ() { return {}; }

    // Delay, tween, pause, with the ease and loops of the settings; empty without a tween.
    engine::SequenceHandle GetSequence();

private:
    engine::TweenHandle tween_;
    engine::TweenHandle last_;
    engine::SequenceHandle sequence_;
    bool updated_ = false;
};

} // namespace game
