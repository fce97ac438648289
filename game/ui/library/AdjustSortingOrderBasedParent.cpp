/*
 * Gives the object its own canvas on the sorting layer of the nearest canvas above it, and sets
 * that canvas and the particles to the parent's order plus `order`.
 */
#include "game/ui/library/AdjustSortingOrderBasedParent.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"

namespace game {

void AdjustSortingOrderBasedParent::Start() {
    engine::StartTask(*this, Adjust());
}

engine::Task<> AdjustSortingOrderBasedParent::Adjust() {
    co_await engine::Tasks::NextFrame();
    // Searching from the parent skips this object's own canvas, whose order would otherwise serve
    // as its own base.
    auto* parent = transform().parent();
    auto* canvas = parent ? parent->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) {
        co_return;
    }
    const int base = canvas->sortingOrder();
    for (auto* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->SetSortingOrder(base + order);
    }
    auto* own = gameObject().GetOrAddComponent<engine::Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortingLayerName(canvas->sortingLayerName());
    own->SetSortingOrder(base + order);
}

} // namespace game
