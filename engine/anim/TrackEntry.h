#pragma once
// One animation played on a track of a SkeletonAnimation: where it is in its timeline, and
// the callbacks for its start, each completion (every loop), its timeline events and its end
// (replaced, cleared or the skeleton gone). Held by shared pointer; it outlives its track.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

class TrackEntry {
public:
    // Callback types, and an entry made by SkeletonAnimation.
    using Callback = std::function<void(TrackEntry&)>;
    using EventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

    TrackEntry(SkeletonDataPtr skeleton, const AnimationData& animation, int trackIndex, bool loop)
        : skeleton_(std::move(skeleton)), animation_(&animation), trackIndex_(trackIndex),
          loop_(loop) {}

    // What plays
    const AnimationData& animation() const { return *animation_; }
    int trackIndex() const { return trackIndex_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float timeScale = 1;

    // Seconds played since it started (keeps growing while looping), and the point of the
    // timeline shown (wrapped for loops, held at the end otherwise).
    float trackTime() const { return trackTime_; }
    float animationTime() const;
    // Seconds to wait, after the previous entry of the track started, before this one starts.
    float delay() const { return delay_; }
    bool started() const { return started_; }
    bool isComplete() const { return completions_ > 0; }
    int completions() const { return completions_; }
    bool ended() const { return ended_; }

    // Callbacks; several may be added to each.
    TrackEntry& OnStart(Callback f);
    TrackEntry& OnComplete(Callback f);
    TrackEntry& OnEnd(Callback f);
    TrackEntry& OnEvent(EventCallback f);

private:
    friend class SkeletonAnimation;

    SkeletonDataPtr skeleton_; // keeps the animation alive
    const AnimationData* animation_;
    int trackIndex_;
    bool loop_;
    float trackTime_ = 0;
    float delay_ = 0;
    bool started_ = false;
    bool ended_ = false;
    int completions_ = 0;
    std::vector<Callback> onStart_, onComplete_, onEnd_;
    std::vector<EventCallback> onEvent_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

} // namespace engine
