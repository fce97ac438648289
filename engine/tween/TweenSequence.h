#pragma once
// A tween made of tweens and callbacks placed on one timeline. The sequence drives its members
// (they no longer run on their own), so delays, loops and easing apply to the whole.
// Incremental loops of a sequence run as restarts.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence();

    // Building the timeline
    void Append(std::shared_ptr<Tween> tween);
    void Join(std::shared_ptr<Tween> tween);
    void Insert(double at, std::shared_ptr<Tween> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double at, std::function<void()> callback);

    void KillSilently() override;

protected:
    void Apply(float eased, int loopIndex) override;

private:
    struct Member {
        std::shared_ptr<Tween> tween;
        double at;
    };
    struct Cue {
        std::function<void()> callback;
        double at;
    };

    void Place(double at, std::shared_ptr<Tween> tween);
    // Moves the timeline to a position within the current loop, firing the cues passed.
    void MoveTo(double position);

    std::vector<Member> members_;
    std::vector<Cue> cues_; // kept sorted by time
    double lastPlaced_ = 0; // where the last appended or joined tween began
    double position_ = 0;
    int loop_ = -1;
};

} // namespace engine
