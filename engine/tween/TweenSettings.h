#pragma once
// The chainable settings and controls shared by tween and sequence handles. A handle is weak:
// once its tween has ended, every call is a no-op and the queries say it is over.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Tasks.h"
#include "engine/task/TimeKind.h"
#include "engine/task/Wait.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

template <class Self>
class TweenSettings {
public:
    TweenSettings() = default;
    explicit TweenSettings(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    // Timing
    Self& SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot, float period = 0) {
        return With([&](Tween& t) {
            t.ease = ease;
            t.overshoot = overshoot;
            t.period = period;
        });
    }
    Self& SetDelay(float seconds) {
        return With([&](Tween& t) { t.delay = seconds; });
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](Tween& t) {
            t.loops = loops;
            t.loopType = type;
        });
    }
    Self& SetUpdate(TimeKind clock) {
        return With([&](Tween& t) { t.clock = clock; });
    }
    // The duration given is a speed in units per second.
    Self& SetSpeedBased(bool on = true) {
        return With([&](Tween& t) { t.speedBased = on; });
    }
    // The end value is an offset from the value at the start.
    Self& SetRelative(bool on = true) {
        return With([&](Tween& t) { t.relative = on; });
    }

    // Targets: the id that Tweens::Kill matches, and an object whose destruction ends the
    // tween silently. SetTarget with an object or a transform does both.
    Self& SetId(const void* id) {
        With([&](Tween& t) { t.target = id; });
        if (auto t = tween_.lock(); t && t->active()) {
            IndexTweenTarget(t);
        }
        return static_cast<Self&>(*this);
    }
    template <class T>
    Self& SetLink(const T& object) {
        return With([&](Tween& t) {
            t.link = TweenTarget::Life(object);
            t.linked = true;
        });
    }
    template <class T>
    Self& SetTarget(const T& object) {
        SetId(TweenTarget::Id(&object));
        return SetLink(object);
    }

    // Callbacks
    Self& OnStart(std::function<void()> f) { return Callback(&Tween::onStart, std::move(f)); }
    Self& OnUpdate(std::function<void()> f) { return Callback(&Tween::onUpdate, std::move(f)); }
    Self& OnStepComplete(std::function<void()> f) {
        return Callback(&Tween::onStepComplete, std::move(f));
    }
    Self& OnComplete(std::function<void()> f) { return Callback(&Tween::onComplete, std::move(f)); }
    Self& OnKill(std::function<void()> f) { return Callback(&Tween::onKill, std::move(f)); }

    // Control
    Self& Pause() {
        return With([](Tween& t) { t.paused = true; });
    }
    Self& Play() {
        return With([](Tween& t) { t.paused = false; });
    }
    // Ends the tween; with complete it first jumps to the end and runs the callbacks.
    void Kill(bool complete = false) {
        if (auto t = lock()) {
            t->Kill(complete);
        }
    }
    // Jumps to the end, runs the remaining callbacks, and ends the tween.
    void Complete() { Kill(true); }

    // Queries
    bool IsActive() const {
        auto t = lock();
        return t && t->active();
    }
    bool IsPlaying() const {
        auto t = lock();
        return t && t->active() && !t->paused;
    }
    int CompletedLoops() const {
        auto t = lock();
        return t ? t->completedLoops() : 0;
    }
    double Elapsed() const {
        auto t = lock();
        return t ? t->elapsed() : 0;
    }
    double FullDuration() const {
        auto t = lock();
        return t ? t->FullDuration() : 0;
    }

    // A wait that ends once the tween has ended, completed or killed (false when the token
    // is cancelled first).
    Wait WaitForCompletion(CancellationToken token = {}) const {
        std::weak_ptr<Tween> weak = tween_;
        return Tasks::WaitUntil(
            [weak] {
                auto t = weak.lock();
                return !t || !t->active();
            },
            std::move(token));
    }

    std::shared_ptr<Tween> lock() const { return tween_.lock(); }

protected:
    template <class F>
    Self& With(F&& change) {
        if (auto t = tween_.lock(); t && t->active()) {
            change(*t);
        }
        return static_cast<Self&>(*this);
    }
    Self& Callback(std::function<void()> Tween::*slot, std::function<void()> f) {
        return With([&](Tween& t) { t.*slot = std::move(f); });
    }

    std::weak_ptr<Tween> tween_;
};

} // namespace engine
