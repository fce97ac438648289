#pragma once
// The bike rider: a street character whose rides follow its "idle" animation's events instead
// of a path. "start" sets off from where it stood, "over" and "over2" ride on, "stop" waits,
// "start2" rides home and stands at its origin again; each ride lasts until the next event.

#include <array>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "game/outgame/BonixController.h"

namespace game {

class BonixBikeController : public BonixController {
public:
    // Where each event rides to, in the rider's parent's space (by EBikeBonixAnimType).
    std::array<engine::Vec2, 5> targetTrArray{};

    // The time from each event to the next (the last: to the animation's end).
    void SetEventDurationCache(const std::string& animation);
    const std::map<std::string, float>& eventTimings() const { return eventTimings_; }
    engine::Vec2 originPos() const { return originPos_; }

    // The rider's skeleton: its "idle" carries the five events.
    static std::shared_ptr<engine::SkeletonData> MakeSkeleton(std::string sprite,
                                                              engine::Vec2 size);

protected:
    void Awake() override;
    void OnSkeletonEvent(const engine::AnimationEvent& e) override;

private:
    void Ride(EBikeBonixAnimType type, engine::Ease ease);

    engine::Vec2 originPos_{};
    std::map<std::string, float> eventTimings_;
};

} // namespace game
