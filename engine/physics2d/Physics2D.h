#pragma once
// The 2D collision world: point, box, circle and ray queries over the enabled colliders, and
// trigger enter and exit between overlapping colliders.
//
// Triggers are evaluated once per frame, after LateUpdate (so moves made by behaviours, drags
// and tweens in that frame are seen), not per fixed step: the game moves its colliders by
// hand and by tweens, never by simulated bodies, and a per-frame check cannot miss an overlap
// that started and ended between two fixed steps. A pair is watched when at least one of its
// colliders is a trigger, both sit on different objects and their layers do not ignore each
// other. A collider enabled while overlapping reports an enter at the next check; one that is
// disabled or destroyed while overlapping reports exits at once. There is no collision
// response: colliders that are not triggers only answer queries.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace engine {

class Collider2D;
class Transform;

// One answer of a ray query. Valid in the frame it was made.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0; // distance over the ray's length (0 for a zero-length ray)
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics2D : public EngineModule {
public:
    // Masks and limits: a layer mask has bit N set for layer N.
    static constexpr int kAllLayers = -1;
    static constexpr int kLayerCount = 32;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics2D(Engine& engine);
    ~Physics2D() override;
    static Physics2D& Get();

    // Point queries. Hits are sorted nearest first: by world z (smaller is nearer the
    // camera), then by registration order.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers,
                                                    size_t maxHits = SIZE_MAX);
    // Area queries (angle in degrees), sorted like the point queries.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle = 0,
                                  int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle = 0,
                                                  int layerMask = kAllLayers,
                                                  size_t maxHits = SIZE_MAX);
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     int layerMask = kAllLayers,
                                                     size_t maxHits = SIZE_MAX);

    // Ray queries: hits by distance, then depth. A zero direction or distance is a point
    // query (every hit at distance 0), as touches are hit-tested.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layerMask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kInfinity,
                                                int layerMask = kAllLayers,
                                                size_t maxHits = SIZE_MAX);

    // Whether queries see trigger colliders (they do unless switched off).
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesHitTriggers();

    // Layer pairs whose colliders never raise triggers with each other; both orders at once.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Runs the trigger check now (it also runs every frame after LateUpdate).
    static void SyncTriggers();

    // Collider bookkeeping, used by Collider2D. Once the engine shuts down, colliders leave
    // without exits: the objects that would hear of them are being torn down too.
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void NoteQuitting() { quitting_ = true; }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

private:
    struct Contact {
        Collider2D* a;
        Collider2D* b;
        Ref<Collider2D> refA;
        Ref<Collider2D> refB;
    };
    enum class Kind { Enter, Exit };
    struct Notice {
        Kind kind;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    template <class Test>
    std::vector<Collider2D*> Collect(int layerMask, size_t maxHits, Test test) const;
    bool Eligible(const Collider2D& c, int layerMask) const;
    bool Watched(const Collider2D& a, const Collider2D& b) const;
    void EvaluateTriggers();
    void Dispatch(const std::vector<Notice>& notices);

    std::vector<Collider2D*> colliders_;
    std::vector<Contact> contacts_; // sorted by registration serials, a's below b's
    std::array<std::bitset<kLayerCount>, kLayerCount> ignore_{};
    bool queriesHitTriggers_ = true;
    bool quitting_ = false;
    uint64_t nextSerial_ = 1;
    Subscription hook_;
};

} // namespace engine
