/*
 * Plays member tweens and timed callbacks from one position on a shared timeline. The building
 * calls grow duration and store each entry with its start time; during play the base class turns
 * time into an eased progress, Apply turns that into a position, and MoveTo moves the members and
 * fires the cues crossed. Set a member's delay and loops before placing it, because its length is
 * measured then.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Just before the start, so cues at time 0 fire when a loop begins.
constexpr double kBeforeStart = -1e-9;
} // namespace

TweenSequence::TweenSequence() {
    // Replaces the OutQuad default so the timeline runs at an even speed and members keep their
    // own timing.
    ease = Ease::Linear;
}

void TweenSequence::Place(double at, std::shared_ptr<Tween> tween) {
    if (!tween || !tween->active()) {
        return;
    }
    if (tween->inSequence || tween->started()) {
        Log::Warn("Tween", "a tween that already runs or sits in a sequence cannot be added");
        return;
    }
    tween->inSequence = true;
    if (tween->loops < 0) {
        Log::Warn("Tween", "an endless tween inside a sequence plays one loop");
        tween->loops = 1;
    }
    duration = std::max(duration, static_cast<float>(at + tween->FullDuration()));
    members_.push_back(Member{std::move(tween), at});
}

void TweenSequence::Append(std::shared_ptr<Tween> tween) {
    // Noted before duration grows, so Join starts beside this tween: after appends of 1 and 0.5
    // seconds, a join begins at 1.
    lastPlaced_ = duration;
    Place(duration, std::move(tween));
}

void TweenSequence::Join(std::shared_ptr<Tween> tween) {
    Place(lastPlaced_, std::move(tween));
}

void TweenSequence::Insert(double at, std::shared_ptr<Tween> tween) {
    Place(std::max(0.0, at), std::move(tween));
}

void TweenSequence::AppendInterval(double seconds) {
    duration += static_cast<float>(std::max(0.0, seconds));
}

void TweenSequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(duration, std::move(callback));
}

void TweenSequence::InsertCallback(double at, std::function<void()> callback) {
    at = std::max(0.0, at);
    // upper_bound puts a cue behind those with the same time, so going forwards they fire in the
    // order added.
    auto pos = std::upper_bound(cues_.begin(), cues_.end(), at,
                                [](double t, const Cue& c) { return t < c.at; });
    cues_.insert(pos, Cue{std::move(callback), at});
    duration = std::max(duration, static_cast<float>(at));
}

void TweenSequence::KillSilently() {
    Tween::KillSilently();
    for (auto& m : members_) {
        m.tween->KillSilently();
    }
}

void TweenSequence::Apply(float eased, int loopIndex) {
    double target = static_cast<double>(eased) * duration;
    if (loopIndex != loop_) {
        bool yoyo = loopType == LoopType::Yoyo;
        if (loop_ >= 0) {
            // Finish the loop being left, then enter the new one.
            bool wasBackwards = yoyo && loop_ % 2 == 1;
            MoveTo(wasBackwards ? 0 : duration);
            if (!yoyo) {
                // Last member first, so where several drive the same value, the earliest one's
                // start is written last.
                for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
                    it->tween->Goto(-1);
                }
            }
        }
        bool backwards = yoyo && loopIndex % 2 == 1;
        // A Yoyo loop turning forwards again starts at exactly 0, because the cues there fired
        // when the backward loop reached it.
        position_ = backwards ? duration : (yoyo && loop_ >= 0 ? 0 : kBeforeStart);
        loop_ = loopIndex;
    }
    MoveTo(target);
}

void TweenSequence::MoveTo(double position) {
    double from = position_;
    position_ = position;
    for (auto& m : members_) {
        // At position 2, a member placed at 1.5 is sent to 0.5; one not yet reached gets a
        // negative time and waits.
        m.tween->Goto(position - m.at);
        if (!active()) {
            return;
        }
    }
    if (position > from) {
        for (size_t i = 0; i < cues_.size() && active(); ++i) {
            // Leaving out from and including position makes a cue on the boundary between two
            // steps fire once.
            if (cues_[i].at > from && cues_[i].at <= position) {
                Call(cues_[i].callback);
            }
        }
    } else if (position < from) {
        for (size_t i = cues_.size(); i-- > 0 && active();) {
            if (cues_[i].at >= position && cues_[i].at < from) {
                Call(cues_[i].callback);
            }
        }
    }
}

} // namespace engine
