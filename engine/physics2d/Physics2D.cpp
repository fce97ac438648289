/*
 * Answers spatial queries over a flat list of registered colliders and reports when watched pairs
 * start or stop touching. Point and area queries hand a shape test to Collect, which filters,
 * sorts and cuts the hits; rays have their own loop because they order by distance first.
 * EvaluateTriggers compares the pairs touching now with contacts_ from the previous check and
 * passes the differences to Dispatch. Unregister edits the same contacts_, possibly from inside a
 * handler, so both update the list before they call Dispatch.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ITriggerHandler2D.h"

namespace engine {

namespace {

// Runs after the layout hooks of LateUpdate, so every move of the frame is in.
constexpr int kTriggerHookOrder = 1000;
constexpr float kLongRay = 1e7f;

bool NearerFirst(const Collider2D* a, const Collider2D* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) {
        return za < zb;
    }
    // Each registration takes a fresh serial, so equal depths still have one definite order;
    // std::sort is not stable and could otherwise order them either way.
    return a->registrationSerial() < b->registrationSerial();
}

// Keeps an out-of-range layer inside the ignore table: 40 uses row 31 and -3 uses row 0. Queries
// differ, as Eligible turns such layers away.
int LayerIndex(int layer) {
    return std::clamp(layer, 0, Physics2D::kLayerCount - 1);
}

} // namespace

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Physics2D::Physics2D(Engine& engine) {
    hook_ = engine.AddHook(
        Engine::Phase::LateUpdate, [this] { EvaluateTriggers(); }, kTriggerHookOrder);
}

Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Get() {
    return Engine::Current().Module<Physics2D>();
}

void Physics2D::Register(Collider2D* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end()) {
        return;
    }
    // A collider that is disabled and enabled again gets a new, higher serial, so it moves behind
    // the others in depth ties and in the order of trigger events.
    collider->serial_ = nextSerial_++;
    colliders_.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    std::erase(colliders_, collider);
    std::vector<Notice> exits;
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.a != collider && c.b != collider) {
            return false;
        }
        // Exits are only gathered here and sent after the erase has finished, because a handler
        // may disable another collider and so change contacts_ again.
        exits.push_back({Kind::Exit, c.refA, c.refB});
        return true;
    });
    if (!quitting_) {
        Dispatch(exits);
    }
}

bool Physics2D::Eligible(const Collider2D& c, int layerMask) const {
    if (!queriesHitTriggers_ && c.isTrigger) {
        return false;
    }
    int layer = c.gameObject().layer();
    if (layer < 0 || layer >= kLayerCount) {
        return false;
    }
    // The cast makes the shift work on plain bits: kAllLayers (-1) becomes 32 set bits, and a mask
    // of 32 matches layer 5 alone.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

template <class Test>
std::vector<Collider2D*> Physics2D::Collect(int layerMask, size_t maxHits, Test test) const {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : colliders_) {
        if (Eligible(*c, layerMask) && test(*c)) {
            hits.push_back(c);
        }
    }
    // Sorting must come before the cut: the single-hit queries pass maxHits 1 and rely on the
    // nearest hit being the one kept.
    std::sort(hits.begin(), hits.end(), NearerFirst);
    if (hits.size() > maxHits) {
        hits.resize(maxHits);
    }
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    auto hits = OverlapPointAll(point, layerMask, 1);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask, size_t maxHits) {
    return Get().Collect(layerMask, maxHits,
                         [&](const Collider2D& c) { return c.worldShape().Contains(point); });
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    auto hits = OverlapBoxAll(center, size, angle, layerMask, 1);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  int layerMask, size_t maxHits) {
    Shape2D area = Shape2D::Box(Affine::Trs(Vec3(center), angle, Vec3::One()), {}, size);
    return Get().Collect(layerMask, maxHits,
                         [&](const Collider2D& c) { return c.worldShape().Overlaps(area); });
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    auto hits = OverlapCircleAll(center, radius, layerMask, 1);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                                     size_t maxHits) {
    Shape2D area = Shape2D::Circle(Affine{}, center, radius, Vec2::One());
    return Get().Collect(layerMask, maxHits, [&](const Collider2D& c) {
        // Asking for the center as well lets a circle of radius 0 still find whatever a point
        // query there would find.
        return c.worldShape().Overlaps(area) || c.worldShape().Contains(center);
    });
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask, 1);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask, size_t maxHits) {
    // With a unit direction, distances are world units whatever length the caller passed: (0, 5)
    // and (0, 1) cast the same ray.
    Vec2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance also becomes a point query, along with zero and
    // negative ones.
    bool pointQuery = dir == Vec2{} || !(distance > 0);
    // An endless ray needs a finite length, since the box test multiplies the direction by it and
    // the fraction divides by it. A hit at 5 on such a ray has the fraction 5 / 1e7.
    float length = std::isfinite(distance) ? distance : kLongRay;
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : Get().colliders_) {
        if (!Get().Eligible(*c, layerMask)) {
            continue;
        }
        RaycastHit2D hit;
        if (pointQuery) {
            if (!c->worldShape().Contains(origin)) {
                continue;
            }
            hit.point = origin;
        } else {
            float d = 0;
            Vec2 n;
            if (!c->worldShape().Raycast(origin, dir, length, d, n)) {
                continue;
            }
            hit.distance = d;
            hit.fraction = d / length;
            hit.point = origin + dir * d;
            hit.normal = n;
        }
        hit.collider = c;
        hits.push_back(hit);
    }
    // In a point query every distance is 0, so depth and registration order decide alone, as in
    // OverlapPointAll.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return NearerFirst(a.collider, b.collider);
    });
    if (hits.size() > maxHits) {
        hits.resize(maxHits);
    }
    return hits;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    Get().queriesHitTriggers_ = hit;
}

bool Physics2D::queriesHitTriggers() {
    return Get().queriesHitTriggers_;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    auto& self = Get();
    int a = LayerIndex(layerA), b = LayerIndex(layerB);
    // Both cells are written so that Watched can look up a pair in whichever order it comes.
    self.ignore_[a][b] = ignore;
    self.ignore_[b][a] = ignore;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Get().ignore_[LayerIndex(layerA)][LayerIndex(layerB)];
}

void Physics2D::SyncTriggers() {
    Get().EvaluateTriggers();
}

bool Physics2D::Watched(const Collider2D& a, const Collider2D& b) const {
    if (!a.isTrigger && !b.isTrigger) {
        return false;
    }
    if (&a.gameObject() == &b.gameObject()) {
        return false;
    }
    return !ignore_[LayerIndex(a.gameObject().layer())][LayerIndex(b.gameObject().layer())];
}

// Finds the pairs touching now, then walks them alongside the previous contacts to sort them into
// kept, ended and new. All exits are sent before the first enter.
void Physics2D::EvaluateTriggers() {
    // Sweep along x over the bounds: only pairs whose x ranges meet are tested exactly.
    struct Item {
        Collider2D* c;
        Rect bounds;
    };
    std::vector<Item> items;
    items.reserve(colliders_.size());
    for (Collider2D* c : colliders_) {
        items.push_back({c, c->bounds()});
    }
    // With left edges ascending, the inner loop can stop at the first item that starts at or
    // beyond the right edge of item i. If i spans 0 to 2, an item starting at 2 ends the search,
    // and so would all later ones.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.bounds.x < b.bounds.x; });
    // Pairs are keyed by registration order, so events come in the same order every run.
    using Pair = std::pair<Collider2D*, Collider2D*>;
    auto before = [](const Pair& x, const Pair& y) {
        return std::pair{x.first->serial_, x.second->serial_} <
               std::pair{y.first->serial_, y.second->serial_};
    };
    std::vector<Pair> now;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size() && items[j].bounds.x < items[i].bounds.xMax();
             ++j) {
            Collider2D* a = items[i].c;
            Collider2D* b = items[j].c;
            if (!Watched(*a, *b) || !a->IsTouching(*b)) {
                continue;
            }
            // The sweep finds pairs by x position, which changes as objects move. Putting the
            // lower serial first gives a pair the same form in every check, so it can be matched
            // with its old contact.
            if (b->serial_ < a->serial_) {
                std::swap(a, b);
            }
            now.emplace_back(a, b);
        }
    }
    std::sort(now.begin(), now.end(), before);

    std::vector<Notice> exits, enters;
    std::vector<Contact> next;
    next.reserve(now.size());
    // Both lists are sorted by serials, so one pass is enough. With old contacts (1,2), (1,4) and
    // current pairs (1,2), (2,3), the first is kept, (1,4) sorts before (2,3) and exits, and (2,3)
    // enters. Since next is filled in that order, it is already sorted for the following check.
    size_t oi = 0, ni = 0;
    while (oi < contacts_.size() || ni < now.size()) {
        Pair old = oi < contacts_.size() ? Pair{contacts_[oi].a, contacts_[oi].b} : Pair{};
        if (oi < contacts_.size() && ni < now.size() && old == now[ni]) {
            next.push_back(contacts_[oi]);
            ++oi;
            ++ni;
        } else if (ni == now.size() || (oi < contacts_.size() && before(old, now[ni]))) {
            exits.push_back({Kind::Exit, contacts_[oi].refA, contacts_[oi].refB});
            ++oi;
        } else {
            auto [a, b] = now[ni];
            next.push_back({a, b, Ref<Collider2D>(a), Ref<Collider2D>(b)});
            enters.push_back({Kind::Enter, Ref<Collider2D>(a), Ref<Collider2D>(b)});
            ++ni;
        }
    }
    // Must happen before dispatching: Dispatch looks up enters in contacts_, and a handler that
    // disables a collider needs the new contacts there to get its exits.
    contacts_ = std::move(next);
    Dispatch(exits);
    Dispatch(enters);
}

void Physics2D::Dispatch(const std::vector<Notice>& notices) {
    for (const Notice& n : notices) {
        // An enter whose pair ended while earlier handlers ran (one side was disabled) is
        // stale: its exit has been told already.
        if (n.kind == Kind::Enter &&
            std::none_of(contacts_.begin(), contacts_.end(),
                         [&](const Contact& c) { return c.refA == n.a && c.refB == n.b; })) {
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            // Resolved anew for each side, because a handler on the first side may have destroyed
            // either collider.
            Collider2D* self = (side == 0 ? n.a : n.b).get();
            Collider2D* other = (side == 0 ? n.b : n.a).get();
            if (!self || !other || self->gameObject().destroyPending()) {
                continue;
            }
            // The handlers are collected before any is called, since a handler may add or remove
            // components on the object being walked.
            std::vector<Ref<Component>> handlers;
            for (const auto& comp : self->gameObject().components()) {
                if (dynamic_cast<ITriggerHandler2D*>(comp.get()) && !comp->destroyPending()) {
                    handlers.emplace_back(comp.get());
                }
            }
            Ref<Collider2D> otherRef(other);
            for (auto& h : handlers) {
                Component* c = h.get();
                Collider2D* o = otherRef.get();
                if (!c || !o) {
                    continue;
                }
                auto* handler = dynamic_cast<ITriggerHandler2D*>(c);
                if (n.kind == Kind::Enter) {
                    Engine::Guard("OnTriggerEnter2D", [&] { handler->OnTriggerEnter2D(o); });
                } else {
                    Engine::Guard("OnTriggerExit2D", [&] { handler->OnTriggerExit2D(o); });
                }
            }
        }
    }
}

} // namespace engine
