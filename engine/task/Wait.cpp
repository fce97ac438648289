/*
 * Carries one co_await through the frame loop. await_ready settles a wait that needs no
 * suspension; otherwise await_suspend notes the caller, the frame and, for a delay, the deadline,
 * then registers with the TaskScheduler. Due decides whether the wait is over and leaves the
 * answer in completed_, which await_resume hands to the task. Between registration and Resume the
 * object must stay at its address.
 */
#include "engine/task/Wait.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

namespace {
// Frame times are float steps summed in double; a deadline met within this is met.
constexpr double kTimeSlack = 1e-6;
} // namespace

Wait Wait::Delay(double seconds, TimeKind clock, CancellationToken token) {
    Wait w(Kind::Delay, std::move(token));
    w.clock_ = clock;
    w.seconds_ = seconds;
    return w;
}

Wait Wait::Until(std::function<bool()> condition, CancellationToken token) {
    Wait w(Kind::Until, std::move(token));
    w.condition_ = std::move(condition);
    return w;
}

// Leaves out caller_, frame_ and deadline_, since await_suspend sets them later.
Wait::Wait(Wait&& other) noexcept
    : kind_(other.kind_), token_(std::move(other.token_)), clock_(other.clock_),
      seconds_(other.seconds_), condition_(std::move(other.condition_)) {
    assert(!other.scheduler_ && "a registered wait cannot move");
}

// A task destroyed while suspended takes its wait with it, so the scheduler must forget it here.
Wait::~Wait() {
    if (scheduler_) {
        scheduler_->Unregister(*this);
    }
}

bool Wait::await_ready() {
    if (token_.IsCancellationRequested()) {
        completed_ = false;
        return true;
    }
    if (kind_ == Kind::Until) {
        try {
            if (condition_ && condition_()) {
                completed_ = true;
                return true;
            }
        } catch (const std::exception& e) {
            // A throwing condition ends the wait with false, as a cancellation does, instead of
            // throwing into the task.
            Log::Error("Task", "a wait condition threw: {}", e.what());
            completed_ = false;
            return true;
        }
    }
    return false;
}

void Wait::await_suspend(std::coroutine_handle<> caller) {
    caller_ = caller;
    Time& time = Time::Get();
    frame_ = time.frameCount;
    if (kind_ == Kind::Delay) {
        // Fixed at suspension: at time 12.0 a wait of 0.5 gets deadline 12.5, and Due accepts
        // 12.4999995 thanks to kTimeSlack.
        deadline_ = (clock_ == TimeKind::Game ? time.time : time.unscaledTime) + seconds_;
    }
    TaskScheduler::Get().Register(*this);
}

bool Wait::Due(double gameTime, double realTime, int64_t frame) {
    // Tested first, so a wait both cancelled and due gives false.
    if (token_.IsCancellationRequested()) {
        completed_ = false;
        return true;
    }
    switch (kind_) {
    case Kind::NextUpdate:
    case Kind::EndOfFrame:
    case Kind::FixedStep:
        completed_ = true;
        return true;
    case Kind::NextFrame:
        completed_ = frame_ < frame;
        return completed_;
    case Kind::Delay:
        // The frame test makes even a zero delay last until a later frame.
        completed_ = frame_ < frame &&
                     (clock_ == TimeKind::Game ? gameTime : realTime) + kTimeSlack >= deadline_;
        return completed_;
    case Kind::Until:
        if (frame_ >= frame) {
            return false;
        }
        try {
            completed_ = !condition_ || condition_();
            return completed_;
        } catch (const std::exception& e) {
            Log::Error("Task", "a wait condition threw: {}", e.what());
            completed_ = false;
            return true;
        }
    }
    return false;
}

void Wait::Resume() {
    // Must come before resume(): the task may run on and destroy this wait, whose destructor would
    // otherwise unregister it. Touch no member afterwards.
    scheduler_ = nullptr;
    caller_.resume();
}

} // namespace engine
