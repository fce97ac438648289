/*
 * Emits particles along a schedule and simulates them until they die, are cleared or are taken by
 * an attractor. Update calls Simulate, which advances the clock, emits what fell due since the
 * last step, moves and ages the particles, and raises stopped once emission is over and the list
 * is empty. Scheduled and manual emission both go through Spawn, where the particle limit and the
 * attractor's claim apply. CollectDraws reads the same list to draw it.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimProjection.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kDotSize = 32;
} // namespace

void ParticleSystem::SetSortingLayerName(const std::string& name) {
    explicitSorting_ = true;
    layer_ = SortingLayers::IndexOf(name);
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnEnable() {
    if (!registered_) {
        RenderModule::Get().Register(this);
        registered_ = true;
    }
}

void ParticleSystem::OnDisable() {
    if (registered_) {
        // Looked up with checks, so disabling still works when there is no current engine or
        // render module.
        if (auto* e = Engine::TryCurrent()) {
            if (auto* r = e->FindModule<RenderModule>()) {
                r->Unregister(this);
            }
        }
        registered_ = false;
    }
}

void ParticleSystem::OnDestroy() {
    Clear();
}

void ParticleSystem::Play() {
    // After Pause this just resumes: the clock and the carried fraction go on from where they
    // were.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) {
        return;
    }
    // Reached after a Stop too, while older particles may still be alive; they stay, and the
    // schedule starts over.
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    firstStep_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) {
        Clear();
        // With playing_ off, Simulate won't raise stopped for this ending. A plain Stop leaves it
        // on, so the event follows when the last particle is gone.
        playing_ = false;
    }
}

void ParticleSystem::Clear() {
    if (particles_.empty()) {
        return;
    }
    // The list is emptied before the event, so a handler sees an empty system and can emit into it
    // without disturbing the particles it was given.
    std::vector<Particle> removed = std::exchange(particles_, {});
    particlesCleared.Raise(removed);
}

float ParticleSystem::Pick(Range r) {
    // An empty or reversed range gives min and takes no number from the random stream.
    if (r.max <= r.min) {
        return r.min;
    }
    std::uniform_real_distribution<float> d(r.min, r.max);
    return d(Engine::Current().random());
}

void ParticleSystem::Spawn(Vec3 at) {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    Particle p;
    p.id = nextId_++;
    // A direction of 90 with an arc of 60 gives angles from 60 to 120 degrees.
    float dirDeg = shapeDirection + (Pick({-0.5f, 0.5f}) * shapeArc);
    float rad = dirDeg * math::kDeg2Rad;
    Vec2 dir{std::cos(rad), std::sin(rad)};
    // The square root spreads particles evenly over the circle's area: a quarter of them fall
    // within half the radius, as sqrt(0.25) = 0.5. The offset and the velocity share one
    // direction, so particles fly outwards.
    float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Pick({0, 1})) : 0;
    p.position = at + Vec3(dir * r);
    p.velocity = Vec3(dir * Pick(startSpeed));
    p.lifetime = std::max(0.001f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    p.holder = attractedBy;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    EmitAt(transform().position(), count);
}

void ParticleSystem::EmitAt(Vec3 position, int count) {
    for (int i = 0; i < count; ++i) {
        Spawn(position);
    }
}

void ParticleSystem::EmitFromSchedule(float from, float to, bool inclusive) {
    // The start is normally excluded, because the step before has already emitted what was due at
    // that moment. The first step includes it, or a burst at time 0 would be missed.
    auto passed = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (duration <= 0) {
        return;
    }
    // With a duration of 1, a step from 0.9 to 2.1 covers cycles 0 to 2, so a burst at time 0
    // fires at 1 and at 2. The limit below bounds the work of one huge step.
    int firstCycle = loop ? static_cast<int>(std::floor(std::max(0.f, from) / duration)) : 0;
    int lastCycle = loop ? static_cast<int>(std::floor(to / duration)) : 0;
    lastCycle = std::min(lastCycle, firstCycle + 100);
    for (int k = firstCycle; k <= lastCycle; ++k) {
        float base = static_cast<float>(k) * duration;
        for (const Burst& b : bursts) {
            for (int c = 0; c < std::max(1, b.cycles); ++c) {
                float t = b.time + static_cast<float>(c) * b.interval;
                if (t <= duration && passed(base + t)) {
                    Emit(b.count);
                }
            }
        }
    }
    if (rateOverTime > 0) {
        float end = loop ? to : std::min(to, duration);
        float span = std::max(0.f, end - std::max(0.f, from));
        // The fraction is carried over, or small steps would never emit: at a rate of 10, steps of
        // 0.05 s add 0.5 each, so every second one gives a particle.
        rateCarry_ += span * rateOverTime;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Update() {
    const Time& t = Time::Get();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_) {
        return;
    }
    float dt = std::max(0.f, seconds);
    if (playing_ && emitting_) {
        float from = time_ - startDelay;
        time_ += dt;
        float to = time_ - startDelay;
        if (to >= 0) {
            // With a start delay of 0.5, a step from 0.4 to 0.6 gives from = -0.1 and to = 0.1. It
            // is clamped to start at 0, inclusive, so bursts at time 0 still fire.
            EmitFromSchedule(std::max(0.f, from), to, firstStep_ || from < 0);
            firstStep_ = false;
            if (!loop && to >= duration) {
                emitting_ = false;
            }
        }
    }
    // Particles emitted in this step are already in the list, so they age and move by the full
    // step too.
    for (auto& p : particles_) {
        p.age += dt;
        if (p.pulled) {
            continue; // the attractor places it
        }
        p.velocity.y -= gravityModifier * kGravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return !p.holder && p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) {
        // Cleared before the event, so a handler that calls Play starts a fresh run.
        playing_ = false;
        stopped.Raise();
    }
}

float ParticleSystem::sortingDepth() const {
    return transform().position().z;
}

void ParticleSystem::CollectDraws(DrawList& out) {
    if (particles_.empty()) {
        return;
    }
    auto proj = AnimProjection::For(transform());
    if (!proj) {
        return;
    }
    const Texture* texture = nullptr;
    Rect source;
    if (!spritePath.empty()) {
        // Loaded again when the path changes; while no sprite is held, the load is tried on each
        // draw.
        if (!sprite_ || spriteKey_ != spritePath) {
            spriteKey_ = spritePath;
            sprite_ = Resources::Load(spritePath);
        }
        if (sprite_ && sprite_->texture) {
            texture = sprite_->texture.get();
            source = sprite_->rect;
        }
    }
    if (!texture) {
        // Painted once per system, when first needed: a half-transparent disc under a solid core
        // of 60% of the half width. It also stands in for a sprite without a texture.
        if (!dot_) {
            Bitmap b(kDotSize, kDotSize);
            BitmapPainter painter(b);
            float c = kDotSize / 2.f;
            painter.FillCircle({c, c}, c - 1, Color::White().WithAlpha(0.5f));
            painter.FillCircle({c, c}, c * 0.6f, Color::White());
            dot_ = Texture::Create(b);
        }
        texture = dot_.get();
        source = {0, 0, static_cast<float>(kDotSize), static_cast<float>(kDotSize)};
    }
    Vec3 scale = transform().lossyScale();
    // Particles are drawn square, so the larger of the two axis scales sizes both sides.
    float k = std::max(std::fabs(scale.x), std::fabs(scale.y));
    for (const auto& p : particles_) {
        float life = math::Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1);
        if (p.holder) {
            life = 0; // held particles keep their birth look until they arrive
        }
        float size = p.size * k * math::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, life);
        Color tint = p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life);
        if (size <= 0 || tint.a <= 0) {
            continue;
        }
        DrawCommand c = proj->Quad(p.position, {size, size});
        c.texture = texture;
        c.source = source;
        c.tint = tint;
        out.Add(c);
    }
}

int ParticleSystem::sortingLayer() const {
    int layer = layer_, order = order_;
    // CanvasSorting leaves both values alone when it finds no canvas, so a world object keeps its
    // own fields. Under a canvas of order 5 the system gets order 6.
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return layer;
}

int ParticleSystem::sortingOrder() const {
    int layer = layer_, order = order_;
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return order;
}

} // namespace engine
