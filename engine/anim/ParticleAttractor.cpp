/*
 * Takes hold of particles by writing itself into their holder field, flies them to the target and
 * counts them in. AddSystem and OnEnable set attractedBy so that new particles are born held, and
 * Pull ages and moves them each frame. Arrival, a cleared system and disabling each take the
 * particles out of the system's list first and then end in Deliver, so none is counted twice.
 */
#include "engine/anim/ParticleAttractor.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void ParticleAttractor::AddSystem(ParticleSystem* system) {
    if (!system) {
        return;
    }
    for (auto& l : systems_) {
        if (l.system.get() == system) {
            return;
        }
    }
    Link link{Ref<ParticleSystem>(system), {}};
    // Clear empties the system's list before raising this, so the particles counted here can't be
    // found again by Pull or DeliverAll. Those held by another attractor, or by none, are left
    // out.
    link.cleared = system->particlesCleared.Subscribe(
        [this](const std::vector<ParticleSystem::Particle>& gone) {
            int mine = static_cast<int>(std::count_if(
                gone.begin(), gone.end(), [this](const auto& p) { return p.holder == this; }));
            Deliver(mine);
        });
    // A disabled attractor makes no claim yet; OnEnable makes it later.
    if (isActiveAndEnabled()) {
        system->attractedBy = this;
    }
    systems_.push_back(std::move(link));
}

void ParticleAttractor::RemoveSystem(ParticleSystem* system) {
    std::erase_if(systems_, [&](const Link& l) {
        if (l.system.get() != system) {
            return false;
        }
        Release(*system);
        return true;
    });
}

void ParticleAttractor::Release(ParticleSystem& system) {
    if (system.attractedBy == this) {
        system.attractedBy = nullptr;
    }
    for (auto& p : system.particles()) {
        if (p.holder == this) {
            // Without a holder, and no longer pulled, the particle moves by its own velocity again
            // and can die of age. Nothing is delivered for it.
            p.holder = nullptr;
            p.pulled = false;
        }
    }
}

void ParticleAttractor::OnEnable() {
    for (auto& link : systems_) {
        if (link.system) {
            link.system->attractedBy = this;
        }
    }
}

Vec3 ParticleAttractor::TargetPosition() const {
    if (GameObject* t = target_.get()) {
        return t->transform().position();
    }
    return transform().position();
}

void ParticleAttractor::LateUpdate() {
    const Time& t = Time::Get();
    Pull(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleAttractor::Pull(float seconds) {
    float dt = std::max(0.f, seconds);
    Vec3 goal = TargetPosition();
    int arrived = 0;
    // Links to destroyed systems go first, since the loop below uses each system without a check.
    std::erase_if(systems_, [](const Link& l) { return !l.system; });
    for (auto& link : systems_) {
        auto& particles = link.system->particles();
        std::erase_if(particles, [&](ParticleSystem::Particle& p) {
            if (p.holder && p.holder != this) {
                return false;
            }
            if (!p.holder) {
                p.holder = this; // taken at its first sight; held particles never die of age
                return false;
            }
            p.holdAge += dt;
            if (p.holdAge < delay) {
                return false;
            }
            if (!p.pulled) {
                p.pulled = true;
                // The start is fixed once while the goal is read anew on each call, so the flight
                // follows a moving target.
                p.pullStart = p.position;
            }
            // With a delay of 0.3 and a flight of 0.5, a hold age of 0.55 gives progress 0.5 and e
            // = 0.25, a quarter of the way. Arrival comes at 0.8.
            float progress = flightTime > 0 ? (p.holdAge - delay) / flightTime : 1.f;
            if (progress >= 1) {
                ++arrived;
                return true;
            }
            // Eases in: a slow start out of the burst, then a quick pull home.
            float e = progress * progress;
            p.position = Vec3::Lerp(p.pullStart, goal, e);
            return false;
        });
    }
    // Raised after the loops, so a handler that emits or clears doesn't change a list being
    // walked.
    Deliver(arrived);
}

void ParticleAttractor::Deliver(int count) {
    if (quitting_) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        ++arrived_;
        onAttracted.Raise();
    }
}

void ParticleAttractor::DeliverAll() {
    int held = 0;
    for (auto& link : systems_) {
        if (!link.system) {
            continue;
        }
        auto& particles = link.system->particles();
        held += static_cast<int>(
            std::erase_if(particles, [this](const auto& p) { return p.holder == this; }));
    }
    Deliver(held);
}

void ParticleAttractor::OnDisable() {
    DeliverAll();
    for (auto& link : systems_) {
        // Another attractor may have claimed the system since, and its claim must stay.
        if (link.system && link.system->attractedBy == this) {
            link.system->attractedBy = nullptr;
        }
    }
}

void ParticleAttractor::OnDestroy() {
    for (auto& link : systems_) {
        // The callback captures this, and a system can outlive the attractor. Particles left with
        // a dead holder would never die of age.
        link.cleared.Reset();
        if (link.system) {
            Release(*link.system);
        }
    }
    systems_.clear();
}

} // namespace engine
