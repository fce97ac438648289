/*
 * Turns the events of the idle animation into tweens of the rider's anchored position. Awake
 * stores the home position and the gap between neighbouring events; OnSkeletonEvent then picks a
 * ride by event name, and Ride uses that gap as the tween's length. The cache has to be filled
 * before the first event arrives, since a ride without an entry falls back to one second. A "stop"
 * event starts no ride, so the rider stands until the next one.
 */
#include "game/outgame/BonixBikeController.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace game {

std::shared_ptr<engine::SkeletonData> BonixBikeController::MakeSkeleton(std::string sprite,
                                                                        engine::Vec2 size) {
    auto data = BonixController::MakeSkeleton("bike_rider", std::move(sprite), size);
    for (auto& animation : data->animations) {
        if (animation.name == "idle") {
            // A lap: out along the pavement, a stop, on and back home.
            animation.duration = 12;
            animation.events = {
                {"start", 0.5f}, {"over", 3}, {"stop", 5}, {"over2", 7}, {"start2", 9}};
        }
    }
    return data;
}

void BonixBikeController::Awake() {
    // The base call comes first because it finds skeleton_, which the cache below reads.
    BonixController::Awake();
    if (auto* rect = transform().rectTransform()) {
        originPos_ = rect->anchoredPosition();
    }
    SetEventDurationCache("idle");
}

void BonixBikeController::SetEventDurationCache(const std::string& animation) {
    eventTimings_.clear();
    if (!skeleton_ || !skeleton_->skeletonData()) {
        return;
    }
    const auto* data = skeleton_->skeletonData()->FindAnimation(animation);
    if (data == nullptr) {
        return;
    }
    const auto& events = data->events;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].name == "stop") {
            continue;
        }
        float next = i + 1 < events.size() ? events[i + 1].time
                                           : data->duration / std::max(timeScale, 0.01f);
        // With the events above and a timeScale of 1, "start" gets 3 - 0.5 = 2.5 seconds, "over" 5
        // - 3 = 2, "over2" 9 - 7 = 2 and "start2" 12 - 9 = 3.
        eventTimings_[events[i].name] = next - events[i].time;
    }
}

void BonixBikeController::OnSkeletonEvent(const engine::AnimationEvent& e) {
    auto* rect = transform().rectTransform();
    if (rect == nullptr) {
        return;
    }
    if (e.name == "start") {
        // A lap cut short can leave the rider away from home, so it is put back before setting
        // off.
        if (rect->anchoredPosition() != originPos_) {
            rect->SetAnchoredPosition(originPos_);
        }
        Ride(EBikeBonixAnimType::start, engine::Ease::OutQuad);
    } else if (e.name == "over") {
        Ride(EBikeBonixAnimType::over, engine::Ease::Linear);
    } else if (e.name == "over2") {
        Ride(EBikeBonixAnimType::over2, engine::Ease::Linear);
    } else if (e.name == "start2") {
        Ride(EBikeBonixAnimType::start2, engine::Ease::InQuad);
    }
}

void BonixBikeController::Ride(EBikeBonixAnimType type, engine::Ease ease) {
    auto* rect = transform().rectTransform();
    auto it = eventTimings_.find(std::string(type == EBikeBonixAnimType::start   ? "start"
                                             : type == EBikeBonixAnimType::over  ? "over"
                                             : type == EBikeBonixAnimType::over2 ? "over2"
                                                                                 : "start2"));
    float duration = it == eventTimings_.end() ? 1.f : it->second;
    auto target = targetTrArray[static_cast<size_t>(type)];
    // The earlier ride has to end first, or two tweens would pull the same rect at once.
    engine::Tweens::Kill(&rect->transform(), true);
    auto tween = engine::Tweens::AnchorPos(*rect, target, duration).SetEase(ease);
    // Only the ride home ends by setting originPos_, so the lap closes there even if its target
    // differs. The Ref is tested because the rider may be gone when the tween completes.
    if (type == EBikeBonixAnimType::start2) {
        engine::Ref<BonixBikeController> self(this);
        tween.OnComplete([self] {
            if (self) {
                if (auto* r = self->transform().rectTransform()) {
                    r->SetAnchoredPosition(self->originPos_);
                }
            }
        });
    }
}

} // namespace game
