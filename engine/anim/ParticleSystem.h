#pragma once
// A particle emitter: bursts and emission over time within a duration (once or looping),
// random start lifetime, speed, size and direction from a circle shape, gravity, colour and
// size over life, emission at a point. Particles live in world space (in screen pixels on an
// object inside a UI canvas), so moving the emitter leaves emitted particles where they are.
// Randomness comes from the engine's seeded stream. Drawn as tinted soft dots or a sprite.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem : public Component, public IDrawSource {
public:
    // A value picked uniformly between min and max for each particle.
    struct Range {
        float min = 0;
        float max = 0;
    };
    // `count` particles at `time` seconds into each cycle, repeated `cycles` times.
    struct Burst {
        float time = 0;
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
    };
    struct Particle {
        uint64_t id = 0;
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::White();
        // Set by an attractor that holds the particle: it then neither dies of age nor moves
        // by itself once the attractor pulls it.
        const void* holder = nullptr;
        float holdAge = 0;
        bool pulled = false;
        Vec3 pullStart;
    };

    ParticleSystem() = default;

    // Main settings
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    float startDelay = 0;
    Range startLifetime{1, 1};
    Range startSpeed{5, 5};
    Range startSize{0.2f, 0.2f};
    Color startColor = Color::White();
    float gravityModifier = 0; // times 9.81 units/s^2 downwards
    int maxParticles = 1000;
    bool useUnscaledTime = false;

    // Emission
    float rateOverTime = 0;
    std::vector<Burst> bursts;

    // Shape: a circle of `shapeRadius` around the emit point; directions spread over
    // `shapeArc` degrees centred on `shapeDirection` (degrees, 90 = up).
    float shapeRadius = 0;
    float shapeArc = 360;
    float shapeDirection = 90;

    // Over lifetime: colour and size multipliers from birth to death.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;

    // The attractor that takes new particles from birth (set by ParticleAttractor).
    const void* attractedBy = nullptr;

    // Look: a Resources sprite path ("" for soft dots) and sorting.
    std::string spritePath;
    void SetSortingLayerName(const std::string& name);
    // Inside a UI canvas the stand-in sorts just over its canvas until a layer or an order is
    // set here.
    void SetSortingOrder(int order) {
        order_ = order;
        explicitSorting_ = true;
    }

    // Control
    void Play();
    // Stops emitting; with clear, removes the live particles too.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    // Removes every live particle (raising particlesCleared with them).
    void Clear();
    // Emits at the emitter's position, or at a point (world or canvas space), now.
    void Emit(int count);
    void EmitAt(Vec3 position, int count);
    // Moves the system by `seconds` (Update does this each frame).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::vector<Particle>& particles() { return particles_; }

    // Particles removed by Clear, Stop(true) or the system's destruction (not by age).
    Event<const std::vector<Particle>&> particlesCleared{"ParticleSystem.cleared"};
    // The system finished: not looping, done emitting and no particle left.
    Event<> stopped{"ParticleSystem.stopped"};

    // IDrawSource
    int sortingLayer() const override;
    int sortingOrder() const override;
    float sortingDepth() const override;
    void CollectDraws(DrawList& out) override;

protected:
    // Lifecycle: plays on awake if asked, simulates in Update, clears when destroyed.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    float Pick(Range r);
    void Spawn(Vec3 at);
    void EmitFromSchedule(float from, float to, bool inclusive);

    std::vector<Particle> particles_;
    uint64_t nextId_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool firstStep_ = true;
    float time_ = 0;
    float rateCarry_ = 0;
    int layer_ = 0;
    int order_ = 0;
    bool registered_ = false;
    bool explicitSorting_ = false;
    TexturePtr dot_;
    SpritePtr sprite_;
    std::string spriteKey_;
};

} // namespace engine
