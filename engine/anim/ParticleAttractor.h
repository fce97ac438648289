#pragma once
// Pulls the live particles of its particle systems to a target (its own object unless set)
// and raises onAttracted once for every particle that arrives. Every particle of an attracted
// system arrives exactly once: a held particle does not die of age, and particles still in
// flight when the system is cleared or destroyed, or when the attractor is disabled, are
// delivered at once rather than lost (the game counts points per arrival), except while the
// engine shuts down.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace engine {

class ParticleAttractor : public Component {
public:
    ParticleAttractor() = default;

    // Systems whose particles this attractor takes.
    void AddSystem(ParticleSystem* system);
    void RemoveSystem(ParticleSystem* system);
    // Where particles fly; nullptr: this object.
    void SetTarget(GameObject* target) { target_ = target; }

    // Seconds a particle moves freely before the pull starts, and the flight time after.
    float delay = 0.3f;
    float flightTime = 0.5f;
    bool useUnscaledTime = false;

    // One raise per arrived particle.
    Event<> onAttracted{"ParticleAttractor.attracted"};
    int arrivedCount() const { return arrived_; }

    // Moves the held particles by `seconds`; LateUpdate does this each frame.
    void Pull(float seconds);

protected:
    // Lifecycle: pulls in LateUpdate, delivers what it holds when disabled.
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // At shutdown nothing is delivered: whoever counts arrivals is being torn down too.
    void OnApplicationQuit() override { quitting_ = true; }

private:
    struct Link {
        Ref<ParticleSystem> system;
        Subscription cleared;
    };
    Vec3 TargetPosition() const;
    void Deliver(int count);
    void DeliverAll();
    void Release(ParticleSystem& system);

    std::vector<Link> systems_;
    Ref<GameObject> target_;
    int arrived_ = 0;
    bool quitting_ = false;
};

} // namespace engine
