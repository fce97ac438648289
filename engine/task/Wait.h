#pragma once
// One suspension of a task until something happens in the frame loop: the next frame, the
// end of this frame, the next fixed step, a delay on a clock, or a condition. co_await gives
// true when the wait ran its course and false when its token was cancelled first.

#include <coroutine>
#include <functional>

#include "engine/task/CancellationToken.h"
#include "engine/task/TimeKind.h"

namespace engine {

class TaskScheduler;

class Wait {
public:
    // NextUpdate: the coming update pass, even within this frame.
    enum class Kind { NextFrame, NextUpdate, EndOfFrame, FixedStep, Delay, Until };

    Wait(Kind kind, CancellationToken token) : kind_(kind), token_(std::move(token)) {}
    static Wait Delay(double seconds, TimeKind clock, CancellationToken token);
    static Wait Until(std::function<bool()> condition, CancellationToken token);

    Wait(Wait&& other) noexcept;
    Wait& operator=(Wait&&) = delete;
    Wait(const Wait&) = delete;
    ~Wait();

    // Awaitable
    bool await_ready();
    void await_suspend(std::coroutine_handle<> caller);
    bool await_resume() const { return completed_; }

private:
    friend class TaskScheduler;

    // Whether the wait is over at the current point of the frame loop; sets the result.
    bool Due(double gameTime, double realTime, int64_t frame);
    void Resume();

    Kind kind_;
    CancellationToken token_;
    TimeKind clock_ = TimeKind::Game;
    double seconds_ = 0;
    double deadline_ = 0;
    std::function<bool()> condition_;
    int64_t frame_ = 0;
    std::coroutine_handle<> caller_;
    TaskScheduler* scheduler_ = nullptr; // set while registered
    bool completed_ = false;
};

} // namespace engine
