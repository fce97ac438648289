/*
 * Turns a point in time into a loop, an eased progress and the callbacks due. Goto does the work:
 * Advance, Complete and sequences move the timeline through it, and it passes the value to the
 * subclass's Apply by way of Render. A callback may kill the tween, so killed_ is tested again
 * before the next callback runs.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

double Tween::FullDuration() const {
    return delay + static_cast<double>(duration) * std::max(1, loops);
}

void Tween::Call(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("Tween", "a tween callback threw: {}", e.what());
    } catch (...) {
        Log::Error("Tween", "a tween callback threw a non-standard exception");
    }
}

void Tween::Render(double progress, int loopIndex) {
    // An odd Yoyo loop mirrors its progress: 0.25 into loop 1 evaluates the ease at 0.75,
    // retracing loop 0.
    bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    float t = static_cast<float>(backwards ? 1 - progress : progress);
    Apply(Easing::Evaluate(ease, t, overshoot, period), loopIndex);
}

void Tween::Goto(double t) {
    if (killed_) {
        return;
    }
    if (LinkGone()) {
        KillSilently();
        return;
    }
    bool backwards = t < elapsed_;
    elapsed_ = t;
    if (t < delay) {
        // A sequence rewinding past this tween puts it back at its start.
        if (started_) {
            Render(0, 0);
        }
        // Forgetting completion and steps lets those callbacks fire again on the next pass;
        // started_ stays set, so Startup and onStart run once.
        if (backwards) {
            completed_ = false;
            stepsFired_ = 0;
        }
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        Call(onStart);
        if (killed_) {
            return;
        }
    }
    int loopCount = loops == 0 ? 1 : loops;
    double active = t - delay;
    int loopIndex = 0;
    double progress = 1;
    bool finished = false;
    if (duration <= 0) {
        loopIndex = std::max(loopCount, 1) - 1;
        finished = true;
    } else {
        // With delay 0.5 and duration 2, t = 3.5 gives active 3, loop 1 and progress 0.5.
        double n = std::floor(active / duration);
        loopIndex = static_cast<int>(n);
        progress = (active - n * duration) / duration;
        if (loopCount > 0 && loopIndex >= loopCount) {
            loopIndex = loopCount - 1;
            progress = 1;
            finished = true;
        }
    }
    // The last loop counts as a step only when finished. A long frame that crosses several loops
    // fires onStepComplete once for each.
    int steps = finished ? std::max(loopCount, 1) : loopIndex;
    if (backwards && !finished) {
        completed_ = false;
        stepsFired_ = std::min(stepsFired_, steps);
    }
    Render(progress, loopIndex);
    Call(onUpdate);
    while (!killed_ && stepsFired_ < steps) {
        ++stepsFired_;
        Call(onStepComplete);
    }
    if (!killed_ && finished && !completed_) {
        completed_ = true;
        Call(onComplete);
    }
}

void Tween::Complete() {
    if (killed_ || completed_) {
        return;
    }
    if (!started_) {
        // Start first: a speed-based tween only knows its duration once started.
        Goto(std::max(elapsed_, static_cast<double>(delay)));
        if (killed_ || completed_) {
            return;
        }
    }
    if (loops < 0) {
        // An endless tween ends with the loop it is in.
        double active = std::max(0.0, elapsed_ - delay);
        // 5 seconds into loops of 2 is loop 2, so loops becomes 3 and the end lies 6 seconds after
        // the delay.
        int current = duration > 0 ? static_cast<int>(std::floor(active / duration)) : 0;
        loops = current + 1;
    }
    Goto(FullDuration());
}

void Tween::Kill(bool complete) {
    if (killed_) {
        return;
    }
    if (complete) {
        if (LinkGone()) {
            KillSilently();
            return;
        }
        Complete();
    }
    // A callback run while completing may have killed the tween already, and onKill must not run
    // twice.
    if (killed_) {
        return;
    }
    killed_ = true;
    Call(onKill);
}

void Tween::KillSilently() {
    killed_ = true;
}

} // namespace engine
