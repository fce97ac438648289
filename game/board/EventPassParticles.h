#pragma once
// The burst of small marks that flies from a board item to the top of the screen when the item
// leaves the board carrying an event pass's mark: one mark per point it earns. The game
// screen's UI answers it while it lives; unset, nothing flies.

#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "game/data/EventPassType.h"
#include "game/data/GameRun.h"

namespace game {

class IEventPassParticles {
public:
    virtual ~IEventPassParticles() = default;
    // `count` marks of the pass from the world position; nothing for a pass that is not
    // running.
    virtual void EmitParticle(EventPassType type, engine::Vec3 worldPos, int count) = 0;

    static IEventPassParticles* Current() { return GameRun::Attached<IEventPassParticles>(); }
    [[nodiscard]] static engine::Subscription Set(IEventPassParticles* particles) {
        return GameRun::Attach(particles);
    }
};

} // namespace game
