#pragma once
// The board screen's event-pass burst: marks of the running pass fly from a board item to the
// top bar's level badge, and each one that lands raises onParticleArrived, where the pass
// counts its point. Leaving the board lands every mark still in flight at once, so no point
// is lost.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "game/board/EventPassParticles.h"

namespace game {

class InGameParticleProvider : public engine::Component, public IEventPassParticles {
public:
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kStagger = 0.05f;

    engine::Event<EventPassType> onParticleArrived{"InGameParticleProvider.onParticleArrived"};
    // Where the marks of a pass land instead of the level badge (the pass's own counter), or
    // null.
    std::function<engine::RectTransform*(EventPassType)> landingTarget;

    // IEventPassParticles
    void EmitParticle(EventPassType type, engine::Vec3 worldPos, int count) override;
    // Lands every mark in flight.
    void WhenDisable();
    int InFlight() const { return static_cast<int>(flying_.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Mark {
        engine::Ref<engine::GameObject> go;
        EventPassType type;
    };
    void Land(engine::GameObject* go);

    std::vector<Mark> flying_;
    engine::Subscription link_;
    engine::Subscription switches_;
};

} // namespace game
