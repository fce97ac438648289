#pragma once
// One running animation: a timeline of delay, then loops of a duration, mapped through an
// easing curve onto whatever the subclass animates. Tweens are owned by the TweenModule (or
// by the sequence they were put in) and reached through handles.

#include <functional>
#include <memory>

#include "engine/task/TimeKind.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Tween {
public:
    virtual ~Tween() = default;
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; most are read when the tween starts (after its delay).
    float duration = 0; // seconds, or units per second when speedBased
    float delay = 0;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultOvershoot;
    float period = 0;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    TimeKind clock = TimeKind::Game;
    bool speedBased = false;
    bool relative = false; // the end value is an offset from the start value
    bool paused = false;

    // The id that Kill and Complete by target match, and the object whose destruction ends
    // the tween without a word (checked before every step).
    const void* target = nullptr;
    std::weak_ptr<const void> link;
    bool linked = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State
    bool active() const { return !killed_; }
    bool started() const { return started_; }
    bool completed() const { return completed_; }
    double elapsed() const { return elapsed_; }
    int completedLoops() const { return stepsFired_; }
    bool inSequence = false;
    // Delay plus every loop; an endless tween counts one loop.
    virtual double FullDuration() const;
    bool LinkGone() const { return linked && link.expired(); }

    // Moves the timeline to t seconds after play began (the delay included), running the
    // callbacks it passes. Sequences move their members this way, backwards too.
    void Goto(double t);
    void Advance(double dt) { Goto(elapsed_ + dt); }
    // Jumps to the end and runs the callbacks not yet run; an endless tween ends its current
    // loop. The owner kills it afterwards.
    void Complete();
    // Ends the tween: with complete, it first jumps to the end. OnKill runs either way.
    void Kill(bool complete = false);
    // Ends the tween with no callback at all (its target is gone, its sequence was killed).
    virtual void KillSilently();

protected:
    // Reads the start values; speed-based tweens turn their speed into a duration here.
    virtual void Startup() {}
    // Shows the eased progress of the given loop (counted from 0).
    virtual void Apply(float eased, int loopIndex) = 0;
    void Call(const std::function<void()>& callback);

private:
    void Render(double progress, int loopIndex);

    double elapsed_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    int stepsFired_ = 0;
};

// Files a tween under its target again after the target changed, so that killing by target
// finds it (TweenModule keeps tweens by target).
void IndexTweenTarget(const std::shared_ptr<Tween>& tween);

} // namespace engine
