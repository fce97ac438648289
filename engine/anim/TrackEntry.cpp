/*
 * Turns an entry's growing track time into a point on its timeline and collects its callbacks,
 * which run in the order they were added.
 */
#include "engine/anim/TrackEntry.h"

#include <cmath>

namespace engine {

float TrackEntry::animationTime() const {
    float d = animation_->duration;
    if (d <= 0) {
        return 0;
    }
    // At 5 seconds into a 2-second animation, a loop shows 1 and a single play stays at 2.
    if (loop_) {
        return std::fmod(trackTime_, d);
    }
    return std::min(trackTime_, d);
}

TrackEntry& TrackEntry::OnStart(Callback f) {
    onStart_.push_back(std::move(f));
    return *this;
}

TrackEntry& TrackEntry::OnComplete(Callback f) {
    onComplete_.push_back(std::move(f));
    return *this;
}

TrackEntry& TrackEntry::OnEnd(Callback f) {
    onEnd_.push_back(std::move(f));
    return *this;
}

TrackEntry& TrackEntry::OnEvent(EventCallback f) {
    onEvent_.push_back(std::move(f));
    return *this;
}

} // namespace engine
